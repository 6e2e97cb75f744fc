#pragma once

#include "draft.h"

#include <QString>

#include <optional>

// Where drafts live: in the user's own data folder ("brouillons" in
// QStandardPaths::AppDataLocation), never in the program folder, which may be
// read-only or shared. The main window's draft and the editor's are two files;
// each is replaced whole through Fn_EcritFichier, so at any instant each is a
// whole earlier or later draft.
namespace Drafts {

// How long after the last change a window writes its draft: a pause in the
// typing, not each key.
constexpr int WriteDelayMs = 1500;

// Drafts set aside: the newest kept, the oldest dropped beyond this.
constexpr int KeptAside = 5;

QString folder();
QString storyPath();
QString editorPath();
// The folder of the drafts set aside, one subfolder each time.
QString asideFolder();

// What a draft file held, when it is there; readable tells a damaged file.
template<class Draft>
struct Found {
    bool there = false;
    std::optional<Draft> draft;
};
Found<StoryDraft> readStory();
Found<EditorDraft> readEditor();

// True once the draft is on disk whole.
bool writeStory(const StoryDraft &draft);
bool writeEditor(const EditorDraft &draft);

void removeStory();
void removeEditor();

// Removes what writes killed midway left beside the drafts (the unfinished
// copies, named after a draft); the drafts themselves are never touched.
void removeLeftovers();

// Moves the drafts there are (those asked for) into a new subfolder of
// asideFolder(), then drops the oldest subfolders beyond KeptAside.
void keepAside(bool story = true, bool editor = true);

} // namespace Drafts
