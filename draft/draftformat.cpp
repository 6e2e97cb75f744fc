/*
 * Turns story and editor drafts into one byte format and reads them back. The format is a header
 * line naming the kind, then each field as its key, its byte length and its exact value, then a
 * SHA-256 line over everything before it. Writer builds that text field by field and seals it in
 * finish(). Reading runs in two passes: fields() checks the header, every length and the closing
 * sum and yields the raw fields in file order, then a Reader puts each key into its place. Any
 * refusal makes the read functions return nullopt, so a draft is never partly filled.
 */
#include "draftformat.h"

#include <QCryptographicHash>
#include <QList>
#include <QStringDecoder>

#include <utility>

namespace {

// The kind follows this header on the same line, so a story file never passes as an editor file,
// nor the other way round.
const QByteArray header = "Fablotin brouillon 1 ";
const QByteArray storyKind = "recit";
const QByteArray editorKind = "editeur";
// Reserved: a field written under this key would be taken as the closing line when read.
const QByteArray endKey = "fin";

using Field = std::pair<QByteArray, QByteArray>;

class Writer
{
public:
    explicit Writer(const QByteArray &kind) { bytes = header + kind + '\n'; }

    void field(const QByteArray &key, const QByteArray &value)
    {
        // For key "trame" and value "conte.txt" this appends "trame 9\nconte.txt\n"; the length
        // counts bytes, so a value may hold line breaks or spaces.
        bytes += key + ' ' + QByteArray::number(value.size()) + '\n' + value + '\n';
    }
    void text(const QByteArray &key, const QString &value) { field(key, value.toUtf8()); }
    void number(const QByteArray &key, int value) { field(key, QByteArray::number(value)); }
    void flag(const QByteArray &key, bool value) { field(key, value ? "1" : "0"); }

    QByteArray finish()
    {
        // The sum covers the header and every field, exactly the bytes fields() hashes when it
        // meets this line.
        return bytes + endKey + ' ' + QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() + '\n';
    }

private:
    QByteArray bytes;
};

// The fields of a whole, undamaged file of that kind, in file order.
std::optional<QList<Field>> fields(const QByteArray &bytes, const QByteArray &kind)
{
    const QByteArray first = header + kind + '\n';
    if (!bytes.startsWith(first))
        return std::nullopt;
    QList<Field> found;
    qsizetype at = first.size();
    while (true) {
        const qsizetype lineEnd = bytes.indexOf('\n', at);
        if (lineEnd < 0)
            return std::nullopt;
        const QByteArray line = bytes.mid(at, lineEnd - at);
        const qsizetype space = line.indexOf(' ');
        // Refuses both a line without a space and one that starts with it, that is an empty key.
        if (space <= 0)
            return std::nullopt;
        const QByteArray key = line.left(space);
        const QByteArray rest = line.mid(space + 1);
        if (key == endKey) {
            const QByteArray sum = QCryptographicHash::hash(bytes.left(at), QCryptographicHash::Sha256).toHex();
            // Nothing may follow the closing line, so a file with bytes appended is refused like
            // one cut short.
            if (rest != sum || lineEnd + 1 != bytes.size())
                return std::nullopt;
            return found;
        }
        // Digits only: no sign, no spaces, nothing that toLongLong forgives.
        if (rest.isEmpty() || rest.size() > 12
            || !std::all_of(rest.cbegin(), rest.cend(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        // At most 12 digits keep the value below 10^12, well inside qint64.
        const qint64 length = rest.toLongLong();
        const qsizetype start = lineEnd + 1;
        // The first test keeps start + length inside bytes, so at() is in range; after "trame 9\n"
        // the 9 value bytes must be followed by '\n'.
        if (length > bytes.size() - start - 1 || bytes.at(start + qsizetype(length)) != '\n')
            return std::nullopt;
        found.append({key, bytes.mid(start, qsizetype(length))});
        at = start + qsizetype(length) + 1;
    }
}

std::optional<QString> utf8(const QByteArray &bytes)
{
    // Invalid bytes set hasError, so a value is refused instead of read with replacement
    // characters.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

std::optional<int> number(const QByteArray &bytes, int lowest, int highest)
{
    bool ok = false;
    const int value = bytes.toInt(&ok);
    // Writing the value back must give the same bytes: "007", "+7" or " 7" convert to 7 but are
    // refused.
    if (!ok || value < lowest || value > highest || QByteArray::number(value) != bytes)
        return std::nullopt;
    return value;
}

std::optional<bool> flag(const QByteArray &bytes)
{
    if (bytes == "1")
        return true;
    if (bytes == "0")
        return false;
    return std::nullopt;
}

// Reads the fields of one kind into their places: every key known, every
// single key exactly once.
class Reader
{
public:
    // Keeps a reference to the list, which must outlive the Reader; both read functions keep it in
    // a local that does.
    explicit Reader(const QList<Field> &fields)
        : m_fields(fields)
    {
    }

    // Every field of a repeated key, in file order.
    template<class Read>
    bool each(const QByteArray &key, Read read)
    {
        // A key with no field passes; fields read here are not marked taken, so allKnown() must be
        // given their key.
        for (const Field &field : m_fields) {
            if (field.first == key && !read(field.second))
                return false;
        }
        return true;
    }

    // text, number and flag convert through the file-level helpers and write into only when the
    // value converts; bytes takes the value as it is.
    bool text(const QByteArray &key, QString &into)
    {
        return single(key, [&into](const QByteArray &v) {
            const auto t = utf8(v);
            if (t)
                into = *t;
            return t.has_value();
        });
    }
    bool number(const QByteArray &key, int &into, int lowest, int highest)
    {
        return single(key, [&](const QByteArray &v) {
            const auto n = ::number(v, lowest, highest);
            if (n)
                into = *n;
            return n.has_value();
        });
    }
    bool flag(const QByteArray &key, bool &into)
    {
        return single(key, [&into](const QByteArray &v) {
            const auto f = ::flag(v);
            if (f)
                into = *f;
            return f.has_value();
        });
    }
    bool bytes(const QByteArray &key, QByteArray &into)
    {
        return single(key, [&into](const QByteArray &v) {
            into = v;
            return true;
        });
    }

    // True when every field was taken by one of the reads above or by each().
    bool allKnown(const QList<QByteArray> &repeated) const
    {
        // A field passes when its key was taken, is listed in repeated, or begins with a listed
        // entry ending in '.': with {"ligne", "reponse."}, "reponse.3" passes and "reponse" does
        // not.
        for (const Field &field : m_fields) {
            if (!m_taken.contains(field.first) && !repeated.contains(field.first)
                && !std::any_of(repeated.cbegin(), repeated.cend(),
                                [&field](const QByteArray &prefix) {
                                    return prefix.endsWith('.') && field.first.startsWith(prefix);
                                }))
                return false;
        }
        return true;
    }

private:
    template<class Read>
    bool single(const QByteArray &key, Read read)
    {
        // Every matching field is read, so on a repeated key into ends with the last value, yet
        // the call fails; a missing key fails too, as seen stays 0.
        int seen = 0;
        for (const Field &field : m_fields) {
            if (field.first == key) {
                ++seen;
                if (!read(field.second))
                    return false;
            }
        }
        m_taken.append(key);
        return seen == 1;
    }

    const QList<Field> &m_fields;
    QList<QByteArray> m_taken;
};

} // namespace

QByteArray writeStoryDraft(const StoryDraft &draft)
{
    Writer out(storyKind);
    out.text("trame", draft.templateName);
    out.number("questions", draft.questions);
    for (const QString &line : draft.lines)
        out.text("ligne", line);
    // Only non-empty answers are written, each under its slot number, as "reponse.3"; slots with
    // no field keep what a new StoryDraft holds.
    for (int n = 0; n < StoryDraft::AnswerSlots; ++n) {
        if (!draft.answers[std::size_t(n)].isEmpty())
            out.text("reponse." + QByteArray::number(n), draft.answers[std::size_t(n)]);
    }
    out.number("question", draft.currentQuestion);
    out.text("texte", draft.text);
    out.text("auteur", draft.author);
    out.text("compteur", draft.counter);
    out.flag("liste_active", draft.templateListEnabled);
    out.flag("auteur_visible", draft.authorShown);
    out.flag("precedent_actif", draft.previousEnabled);
    out.flag("suivant_actif", draft.nextEnabled);
    return out.finish();
}

std::optional<StoryDraft> readStoryDraft(const QByteArray &bytes)
{
    const auto found = fields(bytes, storyKind);
    if (!found)
        return std::nullopt;
    StoryDraft draft;
    Reader in(*found);
    // The chain stops at the first failure; both question counts must lie between 0 and
    // AnswerSlots - 1.
    bool ok = in.text("trame", draft.templateName)
              && in.number("questions", draft.questions, 0, StoryDraft::AnswerSlots - 1)
              && in.number("question", draft.currentQuestion, 0, StoryDraft::AnswerSlots - 1)
              && in.text("texte", draft.text) && in.text("auteur", draft.author)
              && in.text("compteur", draft.counter)
              && in.flag("liste_active", draft.templateListEnabled)
              && in.flag("auteur_visible", draft.authorShown)
              && in.flag("precedent_actif", draft.previousEnabled)
              && in.flag("suivant_actif", draft.nextEnabled);
    ok = ok && in.each("ligne", [&draft](const QByteArray &v) {
        const auto line = utf8(v);
        if (line)
            draft.lines.append(*line);
        // Fails as soon as the count passes MaxLines, so a file with more lines is refused.
        return line.has_value() && draft.lines.size() <= StoryDraft::MaxLines;
    });
    QList<int> seen;
    for (const Field &field : *found) {
        if (!ok || !field.first.startsWith("reponse."))
            continue;
        // mid(8) drops "reponse."; number() refuses "reponse.07", an empty or out-of-range index,
        // and seen refuses a slot given twice.
        const auto n = number(field.first.mid(8), 0, StoryDraft::AnswerSlots - 1);
        const auto answer = utf8(field.second);
        ok = n && answer && !seen.contains(*n);
        if (ok) {
            seen.append(*n);
            draft.answers[std::size_t(*n)] = *answer;
        }
    }
    if (!ok || !in.allKnown({"ligne", "reponse."}))
        return std::nullopt;
    return draft;
}

QByteArray writeEditorDraft(const EditorDraft &draft)
{
    Writer out(editorKind);
    out.text("parametres", draft.parameters);
    out.text("dossier", draft.folder);
    out.text("fichier", draft.fileName);
    out.text("nom", draft.typedName);
    out.flag("bibliotheque", draft.libraryCopy);
    out.text("ouvert", draft.openedFile);
    out.text("enregistre", draft.lastSaved);
    // The RTF goes in as raw bytes, not through UTF-8, and bytes() reads it back unchanged.
    out.field("rtf", draft.rtf);
    return out.finish();
}

std::optional<EditorDraft> readEditorDraft(const QByteArray &bytes)
{
    const auto found = fields(bytes, editorKind);
    if (!found)
        return std::nullopt;
    EditorDraft draft;
    Reader in(*found);
    const bool ok = in.text("parametres", draft.parameters) && in.text("dossier", draft.folder)
                    && in.text("fichier", draft.fileName) && in.text("nom", draft.typedName)
                    && in.flag("bibliotheque", draft.libraryCopy) && in.text("ouvert", draft.openedFile)
                    && in.text("enregistre", draft.lastSaved) && in.bytes("rtf", draft.rtf);
    if (!ok || !in.allKnown({}))
        return std::nullopt;
    return draft;
}
