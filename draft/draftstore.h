#pragma once

#include "draft.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimer>

#include <QElapsedTimer>

#include <map>
#include <memory>
#include <optional>

class QLockFile;

// Where drafts live: in the user's own data folder ("brouillons" in
// QStandardPaths::AppDataLocation), never in the program folder, which may be
// read-only or shared. The main window's draft and the editor's are two files;
// each is replaced whole through Fn_EcritFichier, so at any instant each is a
// whole earlier or later draft.
//
// Each running copy of the program has drafts of its own, named after it
// ("recit-<copy>.brouillon", "editeur-<copy>.brouillon"), and holds a lock
// ("copie-<copy>.verrou") while it runs: two copies on one account (a pupil
// who starts the program twice, a shared session) never write, move or
// remove each other's drafts. A copy's drafts are offered again once its lock
// is free: the copy ended, or died.
namespace Drafts {

// How long after the last change a window writes its draft: a pause in the
// typing, not each key...
constexpr int WriteDelayMs = 1500;
// ...but never longer than this after the first change not yet in a draft,
// so that steady typing without a pause is kept too.
constexpr int LongestDelayMs = 2000;

// Drafts set aside: the newest kept, the oldest dropped beyond this.
constexpr int KeptAside = 5;

// This running copy's claim on its drafts. The first use of the drafts makes
// one for the whole process; the main window makes its own, so that a window
// built again in one process (as tests do) starts as a new copy would. While
// it lives, its lock is held; once it goes, its drafts are free for the next
// start to offer.
class Copy
{
public:
    Copy();
    ~Copy();
    Copy(const Copy &) = delete;
    Copy &operator=(const Copy &) = delete;

    QString id() const { return m_id; }
    // The copy whose drafts this process writes now.
    static Copy &current();

    // Takes (again) this copy's lock; false when the drafts folder cannot
    // hold it.
    bool lock();
    // Holds the lock of a copy that died until release().
    void claim(const QString &copy, std::unique_ptr<QLockFile> lock);
    void release(const QString &copy);

private:

    QString m_id;
    std::unique_ptr<QLockFile> m_lock;
    // The locks of copies that died, taken at start so that no other copy
    // offers their drafts too.
    std::map<QString, std::unique_ptr<QLockFile>> m_claims;
    Copy *m_previous = nullptr;
};

QString folder();
QString storyPath();
QString editorPath();
// The folder of the drafts set aside, one subfolder each time.
QString asideFolder();

// What a draft file held, when it is there; there without a draft tells a
// damaged file, or one refused unread (not an ordinary file, or too large).
template<class Draft>
struct Found {
    bool there = false;
    std::optional<Draft> draft;

    bool refused() const { return there && !draft; }
};

// The drafts of a copy that is no longer running.
struct Left {
    QString copy;
    Found<StoryDraft> story;
    Found<EditorDraft> editor;
    QDateTime lastWritten;
};

// The drafts of every copy whose lock is free (ended or died), the most
// recently written first. From then on this copy holds their locks, until it
// takes them (adopt), sets them aside, or ends.
QList<Left> leftBehind();

// Makes a left copy's drafts this copy's own, as if it had written them.
void adopt(const QString &copy);

// True once the draft is on disk whole. A draft beyond maxDraftBytes is not
// written: it could not be read back.
bool writeStory(const StoryDraft &draft);
bool writeEditor(const EditorDraft &draft);

// Called after each write the pupil should hear about: true for the first
// failure since the last write that worked (or since start), so that a pupil
// is told once, not at each key; a write that works again ends the failure.
bool failureToTell(bool written);

void removeStory();
void removeEditor();

// Removes what writes killed midway left beside the drafts (the unfinished
// copies); never one that a running copy still fills, nor a draft.
void removeLeftovers();

// Moves the drafts of that copy (those asked for) into a new subfolder of
// asideFolder(), then drops the oldest subfolders beyond KeptAside. A file
// larger than any draft is removed rather than kept.
void keepAside(const QString &copy, bool story = true, bool editor = true);

} // namespace Drafts

// A window's draft timer: it times out a moment after the last change
// (Drafts::WriteDelayMs), and at the latest Drafts::LongestDelayMs after the
// first change not yet written. Call changed() at each change; stop() when the
// draft is written otherwise.
class DraftTimer : public QTimer
{
public:
    explicit DraftTimer(QObject *owner);
    void changed();

private:
    QElapsedTimer m_firstChange;
};
