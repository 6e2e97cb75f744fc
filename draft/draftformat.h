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

// The largest draft file read or written. The largest real draft is far
// below: a story draft holds at most 999 template lines (a template line
// fits the 625-pixel question line, some hundred characters) and 301 answers,
// a few kilobytes each for a pupil who types for hours; an editor draft holds
// one story, in RTF, some bytes per character. Even with every line and every
// answer ten times longer than any pupil writes, that is below 2 MB. Anything
// larger is not a draft this program wrote, and is never read into memory.
inline constexpr qint64 maxDraftBytes = qint64(16) * 1024 * 1024;

QByteArray writeStoryDraft(const StoryDraft &draft);
std::optional<StoryDraft> readStoryDraft(const QByteArray &bytes);

QByteArray writeEditorDraft(const EditorDraft &draft);
std::optional<EditorDraft> readEditorDraft(const QByteArray &bytes);
