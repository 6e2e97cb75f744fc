#pragma once

#include "draft.h"

#include <QByteArray>

#include <optional>

// The one file format of drafts, writer and reader side by side.
//
//   Fablotin brouillon 1 recit          header: format version, kind
//   trame 9                             a field: its key, its length in bytes,
//   conte.txt                           then exactly that many bytes (UTF-8)
//   ...                                 and a line end
//   fin <SHA-256 of all bytes above>
//
// Lengths let any text through (line breaks, brackets, a whole story);
// the closing sum refuses a file cut short or damaged. A file is read whole
// or not at all.

QByteArray writeStoryDraft(const StoryDraft &draft);
std::optional<StoryDraft> readStoryDraft(const QByteArray &bytes);

QByteArray writeEditorDraft(const EditorDraft &draft);
std::optional<EditorDraft> readEditorDraft(const QByteArray &bytes);
