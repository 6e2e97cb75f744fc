/*
 * Finds French homophone mistakes and missing plurals in a paragraph and proposes a correction for
 * each. HomophoneCoach::check builds one Checker per call. The Checker splits the text into word
 * and punctuation tokens and tags each word from the lexicon. It then visits the words left to
 * right and runs every rule at each word. Rules look at neighbouring tokens through w, t and
 * hasReading, which give an empty word, no tags or false for punctuation and for positions outside
 * the text. Each accepted rule calls mark, which skips a mark that would start before the end of
 * an earlier one, and otherwise records the span, the replacement and the child's explanation.
 */
#include "homophonecoach.h"

#include "childexplanations.h"

#include <QSet>

#include <optional>

using namespace WordTag;

namespace {

// One piece of the paragraph: either a word, with any elided apostrophe kept on it, or a single
// character of punctuation. start and length index into the paragraph as given, and marks point
// there.
struct Token {
    QString text;  // as written
    // The form all the rules compare against. The typographic apostrophe is made straight so that
    // "l’" and "l'" match the same set entries.
    QString lower; // in lower case, with a straight apostrophe
    qsizetype start = 0;
    qsizetype length = 0;
    bool word = false; // else punctuation
    // Lexicon tags of the written text; zero for punctuation.
    quint32 tags = 0;
};

bool isWordChar(QChar c)
{
    // The hyphen counts as part of a word once a word has started, so "vingt-deux" stays one
    // token. A hyphen that starts a run is still punctuation.
    return c.isLetterOrNumber() || c == u'-';
}

// Words elided before a vowel, cut off as words of their own ("l'a", "c'est").
const QSet<QString> elided = {u"l'"_qs, u"d'"_qs, u"j'"_qs, u"m'"_qs, u"t'"_qs, u"s'"_qs, u"c'"_qs, u"n'"_qs,
                              u"qu'"_qs, u"jusqu'"_qs, u"lorsqu'"_qs, u"puisqu'"_qs};

// Spaces are dropped. Any other character that is not a letter or digit becomes a one-character
// token, and a run starting with a letter or digit becomes a word. An apostrophe followed by a
// letter either ends the word, when the part up to and including it is in elided, or stays inside
// it. For example, "l'école" gives "l'" then "école", while "aujourd'hui" stays whole.
QList<Token> tokenize(QStringView text)
{
    QList<Token> tokens;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        // A lone apostrophe, quote mark or hyphen lands here as punctuation.
        if (!c.isLetterOrNumber()) {
            tokens.append({QString(c), QString(c), i, 1, false, 0});
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < text.size()) {
            if (isWordChar(text[i])) {
                ++i;
            } else if ((text[i] == u'\'' || text[i] == u'’') && i + 1 < text.size() && text[i + 1].isLetter()) {
                QString head = text.mid(start, i - start + 1).toString().toLower();
                // The lookup uses a straight apostrophe, so "qu’" is found as "qu'". The token's
                // text keeps what the pupil typed.
                head.back() = u'\'';
                if (elided.contains(head)) {
                    // The apostrophe is kept with the elided word, and the loop stops so the
                    // following letter starts a new token.
                    ++i;
                    break;
                }
                ++i; // a word that keeps its apostrophe ("aujourd'hui")
            } else {
                break;
            }
        }
        Token token;
        token.text = text.mid(start, i - start).toString();
        token.lower = token.text.toLower();
        token.lower.replace(u'’', u'\'');
        token.start = start;
        token.length = i - start;
        token.word = true;
        tokens.append(token);
    }
    return tokens;
}

// Third-person singular subject pronouns, the ones that go before "a", "est" and "se".
const QSet<QString> subjects3 = {u"il"_qs, u"elle"_qs, u"on"_qs};
const QSet<QString> subjects = {u"je"_qs, u"j'"_qs, u"tu"_qs, u"il"_qs, u"elle"_qs, u"on"_qs,
                                u"nous"_qs, u"vous"_qs, u"ils"_qs, u"elles"_qs};
const QSet<QString> preverbs = {u"ne"_qs, u"n'"_qs, u"se"_qs, u"s'"_qs, u"le"_qs, u"la"_qs, u"les"_qs, u"l'"_qs,
                                u"lui"_qs, u"leur"_qs, u"me"_qs, u"m'"_qs, u"te"_qs, u"t'"_qs, u"y"_qs, u"en"_qs};
// Forms of avoir, used to find an auxiliary before a word ending in -er and before a participle.
const QSet<QString> avoirForms = {u"a"_qs, u"as"_qs, u"ai"_qs, u"avons"_qs, u"avez"_qs, u"ont"_qs, u"avait"_qs,
                                  u"avais"_qs, u"avaient"_qs, u"avions"_qs, u"aviez"_qs, u"aura"_qs, u"auras"_qs,
                                  u"aurai"_qs, u"aurons"_qs, u"aurez"_qs, u"auront"_qs};
const QSet<QString> etreForms = {u"est"_qs, u"es"_qs, u"suis"_qs, u"sommes"_qs, u"êtes"_qs, u"sont"_qs,
                                 u"était"_qs, u"étais"_qs, u"étaient"_qs, u"étions"_qs, u"étiez"_qs};
// Words that may stand between an auxiliary and its participle.
const QSet<QString> between = {u"pas"_qs, u"bien"_qs, u"déjà"_qs, u"jamais"_qs, u"tout"_qs, u"trop"_qs,
                               u"beaucoup"_qs, u"toujours"_qs, u"encore"_qs, u"vite"_qs, u"enfin"_qs,
                               u"aussi"_qs, u"presque"_qs, u"plus"_qs, u"mal"_qs, u"souvent"_qs};
// Verbs followed by an infinitive without a preposition, and prepositions
// that take one.
const QSet<QString> beforeInfinitive = {
    u"vais"_qs,   u"vas"_qs,     u"va"_qs,     u"allons"_qs, u"allez"_qs,  u"vont"_qs,    u"veux"_qs,
    u"veut"_qs,   u"voulons"_qs, u"voulez"_qs, u"veulent"_qs, u"peux"_qs,  u"peut"_qs,    u"pouvons"_qs,
    u"pouvez"_qs, u"peuvent"_qs, u"dois"_qs,   u"doit"_qs,   u"devons"_qs, u"devez"_qs,   u"doivent"_qs,
    u"faut"_qs,   u"pour"_qs,    u"sans"_qs,   u"aime"_qs,   u"aimes"_qs,  u"aiment"_qs,  u"adore"_qs,
    u"adores"_qs, u"adorent"_qs, u"voulait"_qs, u"pouvait"_qs, u"devait"_qs, u"allait"_qs, u"fallait"_qs};
// "plusieurs" is listed with the numbers, so "plusieurs chat" is treated like "trois chat".
const QSet<QString> numbers = {u"deux"_qs,   u"trois"_qs,     u"quatre"_qs,    u"cinq"_qs,     u"six"_qs,
                               u"sept"_qs,   u"huit"_qs,      u"neuf"_qs,      u"dix"_qs,      u"onze"_qs,
                               u"douze"_qs,  u"treize"_qs,    u"quatorze"_qs,  u"quinze"_qs,   u"seize"_qs,
                               u"vingt"_qs,  u"trente"_qs,    u"quarante"_qs,  u"cinquante"_qs, u"soixante"_qs,
                               u"cent"_qs,   u"cents"_qs,     u"mille"_qs,     u"plusieurs"_qs};
const QSet<QString> pluralDeterminers = {u"les"_qs, u"des"_qs, u"mes"_qs, u"tes"_qs, u"ses"_qs, u"ces"_qs,
                                         u"nos"_qs, u"vos"_qs, u"leurs"_qs, u"aux"_qs, u"quelques"_qs};
// Months are never pluralised, so "deux mai" is left alone.
const QSet<QString> months = {u"janvier"_qs, u"février"_qs, u"mars"_qs,     u"avril"_qs,   u"mai"_qs,
                              u"juin"_qs,    u"juillet"_qs, u"août"_qs,     u"septembre"_qs, u"octobre"_qs,
                              u"novembre"_qs, u"décembre"_qs};
// What one has rather than what one points at: "il lèche ses pattes".
const QSet<QString> ownedThings = {
    u"pattes"_qs, u"mains"_qs,    u"yeux"_qs,     u"dents"_qs,     u"cheveux"_qs,  u"pieds"_qs,
    u"bras"_qs,   u"jambes"_qs,   u"oreilles"_qs, u"parents"_qs,   u"frères"_qs,   u"sœurs"_qs,
    u"cousins"_qs, u"cousines"_qs, u"devoirs"_qs, u"affaires"_qs,  u"chaussures"_qs, u"jouets"_qs,
    u"ailes"_qs,  u"plumes"_qs,   u"moustaches"_qs, u"griffes"_qs, u"lunettes"_qs, u"chaussettes"_qs};
// Nouns that follow "à" and are also participles ("à côté").
const QSet<QString> afterA = {u"côté"_qs, u"pied"_qs, u"gauche"_qs, u"droite"_qs, u"fond"_qs, u"découvert"_qs,
                              u"couvert"_qs, u"moitié"_qs, u"volonté"_qs, u"peine"_qs, u"nouveau"_qs,
                              u"vrai"_qs, u"cru"_qs, u"part"_qs, u"court"_qs, u"jeun"_qs, u"plat"_qs,
                              u"carreaux"_qs, u"rayures"_qs, u"poil"_qs, u"point"_qs, u"l'aise"_qs};

// Holds the tokens of one paragraph and the marks found so far. It is built for a single
// paragraph.
class Checker
{
public:
    // The lexicon is asked about the text as written, not the lowered form, so it sees the case
    // the pupil used.
    Checker(const Lexicon &lexicon, QStringView text) : m_lexicon(lexicon), m_tokens(tokenize(text))
    {
        for (Token &token : m_tokens) {
            if (token.word)
                token.tags = m_lexicon.tags(token.text);
        }
    }

    // Words are visited in text order and mark refuses overlaps, so the mark on the earlier word
    // wins. At a single word, the order of the calls in checkAt decides which rule marks first.
    QList<CoachMark> run()
    {
        for (qsizetype i = 0; i < m_tokens.size(); ++i) {
            if (m_tokens[i].word)
                checkAt(i);
        }
        return m_marks;
    }

private:
    // Null for any index outside the tokens, including negative ones.
    const Token *at(qsizetype i) const
    {
        return i >= 0 && i < m_tokens.size() ? &m_tokens[i] : nullptr;
    }
    // An empty text for punctuation or positions outside the text, so set lookups and word
    // comparisons simply fail there.
    QString w(qsizetype i) const
    {
        const Token *t = at(i);
        return t && t->word ? t->lower : QString();
    }
    // Zero for punctuation or positions outside the text, so every tag test is false there.
    quint32 t(qsizetype i) const
    {
        const Token *token = at(i);
        return token && token->word ? token->tags : 0;
    }
    bool isPunctuationOrEnd(qsizetype i) const
    {
        const Token *token = at(i);
        return !token || !token->word;
    }
    // True at the very first token and after punctuation that opens a sentence or a line of
    // speech: . ! ? : ; « — or the straight double quote.
    bool sentenceStart(qsizetype i) const
    {
        const Token *token = at(i - 1);
        return !token || (!token->word && QStringView(u".!?:;«—\"").contains(token->text[0]));
    }
    // The first and past-the-last token of the sentence around i.
    std::pair<qsizetype, qsizetype> sentence(qsizetype i) const
    {
        // Walks back to the nearest sentence start. It stops at token 0 at the latest.
        qsizetype first = i;
        while (first > 0 && !sentenceStart(first))
            --first;
        qsizetype last = i;
        // Going forward, only . ! ? end the sentence, so a colon or a quote mark does not. For "Il
        // a faim. Il part" with i on "faim", the result is first 0 and last 3, which is the full
        // stop.
        while (last < m_tokens.size()
               && (m_tokens[last].word || !QStringView(u".!?").contains(m_tokens[last].text[0])))
            ++last;
        return {first, last};
    }
    // Whether a word of the sentence other than skip may be a conjugated verb.
    bool sentenceHasVerb(qsizetype skip) const
    {
        // The word at skip is the one being judged, so it is left out. Any other word with a
        // Finite or Imperative tag counts as a verb.
        const auto [first, last] = sentence(skip);
        for (qsizetype k = first; k < last; ++k) {
            if (k != skip && (t(k) & (Finite | Imperative)))
                return true;
        }
        return false;
    }
    bool sentenceHas(qsizetype i, const QSet<QString> &words) const
    {
        const auto [first, last] = sentence(i);
        for (qsizetype k = first; k < last; ++k) {
            if (words.contains(w(k)))
                return true;
        }
        return false;
    }
    // Whether a mark already covers token i: a word being corrected tells
    // nothing of its neighbours.
    bool marked(qsizetype i) const
    {
        const Token *token = at(i);
        for (const CoachMark &existing : m_marks) {
            if (token && existing.start <= token->start && token->start < existing.start + existing.length)
                return true;
        }
        return false;
    }
    bool has(qsizetype i, quint32 tags) const { return (t(i) & tags) != 0; }
    // Unlike has, which accepts any one of the tags, this needs a single reading carrying all of
    // them. For example, PastParticiple | Masculine | Singular must all come from the same
    // reading.
    bool hasReading(qsizetype i, quint32 all) const
    {
        const Token *token = at(i);
        if (!token || !token->word)
            return false;
        for (const Reading &reading : m_lexicon.readings(token->text)) {
            if ((reading.tags & all) == all)
                return true;
        }
        return false;
    }
    // Same test as hasReading, but on any string. It is used for forms built from a word, such as
    // a participle, an infinitive or a plural.
    bool isForm(const QString &word, quint32 all) const
    {
        for (const Reading &reading : m_lexicon.readings(word)) {
            if ((reading.tags & all) == all)
                return true;
        }
        return false;
    }
    // A conjugated verb, possibly after little pronouns ("il ne le voit").
    bool verbFollows(qsizetype i) const
    {
        // Skips little pronouns such as "ne" and "le". The loop stops at punctuation or the end of
        // the text, where w is empty.
        while (preverbs.contains(w(i)))
            ++i;
        // A word that may be finite but could also be a determiner or a preposition is not taken
        // as a verb.
        return has(i, Finite) && !has(i, Determiner | Preposition);
    }

    // first and last are inclusive token indices, so mark(i, i + 1) covers "c'" and "est"
    // together.
    void mark(qsizetype first, qsizetype last, QString replacement, CoachKind kind)
    {
        const Token &a = m_tokens[first];
        const Token &b = m_tokens[last];
        for (const CoachMark &existing : std::as_const(m_marks)) {
            if (existing.start + existing.length > a.start)
                return; // one mark a place
        }
        // A capitalised first word gets a capitalised correction, so "Ont" at a sentence start
        // becomes "On".
        if (a.text[0].isUpper() && !replacement.isEmpty())
            replacement[0] = replacement[0].toUpper();
        CoachMark found;
        found.start = a.start;
        // The span runs from the first token's start to the end of the last token, including any
        // spaces between them.
        found.length = b.start + b.length - a.start;
        found.replacement = replacement;
        found.kind = kind;
        found.explanation = childExplanation(kind, m_tokens[first].text.left(found.length), replacement);
        m_marks.append(found);
    }
    void markWord(qsizetype i, const QString &replacement, CoachKind kind) { mark(i, i, replacement, kind); }

    void checkAt(qsizetype i);
    void checkA(qsizetype i);
    void checkEtEst(qsizetype i);
    void checkSonSont(qsizetype i);
    void checkOnOnt(qsizetype i);
    void checkCesSes(qsizetype i);
    void checkLeur(qsizetype i);
    void checkOu(qsizetype i);
    void checkCeSe(qsizetype i);
    void checkLa(qsizetype i);
    void checkMesMais(qsizetype i);
    void checkErE(qsizetype i);
    void checkPlural(qsizetype i);
    std::optional<QString> pluralOf(const QString &noun) const;

    const Lexicon &m_lexicon;
    QList<Token> m_tokens;
    QList<CoachMark> m_marks;
};

// Each rule acts only on its own words. The order matters only where two rules can mark the same
// or an overlapping place, since the first to mark keeps it.
void Checker::checkAt(qsizetype i)
{
    checkA(i);
    checkEtEst(i);
    checkSonSont(i);
    checkOnOnt(i);
    checkCesSes(i);
    checkLeur(i);
    checkOu(i);
    checkCeSe(i);
    checkLa(i);
    checkMesMais(i);
    checkErE(i);
    checkPlural(i);
}

void Checker::checkA(qsizetype i)
{
    const QString word = w(i);
    if (word == u"à") {
        // "Elle à un chat": a subject right before; not "c'est elle à qui".
        const bool subjectBefore = subjects3.contains(w(i - 1)) && !etreForms.contains(w(i - 2))
                                   && w(i - 2) != u"c'" && !has(i - 2, Preposition);
        // "il y à" becomes "il y a".
        const bool yBefore = w(i - 1) == u"y" && subjects3.contains(w(i - 2));
        // "Le garçon à perdu": a noun, then a participle that is nothing else.
        const bool participleAfter = has(i - 1, Noun | ProperNoun) && !has(i - 1, Verb | Adverb | Preposition)
                                     && hasReading(i + 1, PastParticiple | Masculine | Singular)
                                     && !has(i + 1, Preposition | Adverb | Infinitive) && !afterA.contains(w(i + 1))
                                     && !sentenceHasVerb(i);
        // After a subject, a following word is required, and it must not be "qui". For "Elle à un
        // chat", w(i - 1) is "elle", w(i - 2) is empty and "un" follows, so "à" is marked as "a".
        if ((subjectBefore && !isPunctuationOrEnd(i + 1) && w(i + 1) != u"qui") || yBefore || participleAfter)
            markWord(i, u"a"_qs, CoachKind::AOuA);
    } else if (word == u"a" && m_tokens[i].text == u"a") {
        // "Il va a l'école", "c'est a moi", "jusqu'a".
        static const QSet<QString> before = {u"est"_qs, u"vais"_qs, u"va"_qs, u"vas"_qs, u"allons"_qs, u"allez"_qs,
                                             u"vont"_qs, u"suis"_qs, u"sommes"_qs, u"êtes"_qs, u"sont"_qs,
                                             u"jusqu'"_qs, u"pense"_qs, u"penses"_qs, u"joue"_qs, u"jouent"_qs,
                                             u"jouons"_qs, u"était"_qs, u"étaient"_qs, u"habite"_qs,
                                             u"habitent"_qs, u"arrive"_qs, u"arrivent"_qs};
        // Only an unaccented lower-case "a" reaches here, and it needs a following word that is
        // not a participle. After "est", a noun or name before it (other than "c'") leaves the
        // word alone, so "c'est a moi" is still marked.
        if (before.contains(w(i - 1)) && !isPunctuationOrEnd(i + 1) && !has(i + 1, PastParticiple)
            && !(w(i - 1) == u"est" && has(i - 2, Noun | ProperNoun) && w(i - 2) != u"c'"))
            markWord(i, u"à"_qs, CoachKind::AOuA);
    }
}

void Checker::checkEtEst(qsizetype i)
{
    const QString word = w(i);
    if (word == u"et") {
        // "Mon chien et très joueur": no verb at all, after its subject.
        const bool subject = subjects3.contains(w(i - 1)) || w(i - 1) == u"c'"
                             || (i >= 2 && sentenceStart(i - 2) && has(i - 2, Determiner) && has(i - 1, Noun | ProperNoun))
                             || (sentenceStart(i - 1) && has(i - 1, ProperNoun));
        // For "Mon chien et très joueur", "Mon" starts the sentence as a determiner, "chien" is a
        // noun, "très" is an adverb, and no other word may be a verb, so "et" becomes "est".
        if (subject && !sentenceHasVerb(i) && has(i + 1, Adjective | Adverb | PastParticiple | Determiner | Preposition))
            markWord(i, u"est"_qs, CoachKind::EtOuEst);
    } else if (word == u"est") {
        // "Il prend son sac est il part": a new subject and its verb.
        static const QSet<QString> questions = {u"où"_qs, u"quand"_qs, u"comment"_qs, u"pourquoi"_qs, u"que"_qs,
                                                u"qu'"_qs, u"quel"_qs, u"quelle"_qs, u"qui"_qs, u"combien"_qs};
        // For "Il prend son sac est il part", "est" is inside the sentence, "sac" is neither a
        // question word nor a pronoun, and "il" is followed by the finite "part", so "est" becomes
        // "et".
        if (i > 0 && !sentenceStart(i) && !questions.contains(w(i - 1)) && subjects.contains(w(i + 1))
            && verbFollows(i + 2) && !has(i - 1, Pronoun))
            markWord(i, u"et"_qs, CoachKind::EtOuEst);
    }
}

void Checker::checkSonSont(qsizetype i)
{
    const QString word = w(i);
    if (word == u"son") {
        // "ils son" or "elles son" always becomes "sont".
        const bool plural = w(i - 1) == u"ils" || w(i - 1) == u"elles";
        // Also marked after a noun that reads only as plural, when no other verb is in the
        // sentence and the next word is not a noun or adjective, or is a preposition, adverb,
        // determiner or participle. "les enfants son dans le jardin" is an example.
        const bool pluralNoun = has(i - 1, Noun) && hasReading(i - 1, Noun | Plural) && !hasReading(i - 1, Noun | Singular)
                                && (has(i + 1, Preposition | Adverb | Determiner | PastParticiple) || !has(i + 1, Noun | Adjective))
                                && !isPunctuationOrEnd(i + 1) && !sentenceHasVerb(i);
        if (plural || pluralNoun)
            markWord(i, u"sont"_qs, CoachKind::SonOuSont);
    } else if (word == u"sont") {
        static const QSet<QString> prepositions = {u"à"_qs, u"de"_qs, u"avec"_qs, u"dans"_qs, u"pour"_qs,
                                                   u"sur"_qs, u"sous"_qs, u"chez"_qs, u"par"_qs, u"vers"_qs,
                                                   u"sans"_qs, u"derrière"_qs, u"devant"_qs};
        // "sont" becomes "son" when the next word can only be a singular noun and not a verb. It
        // also needs one of three cases before it: a preposition ("avec sont chien"), a
        // third-person singular verb after il, elle or on ("il prend sont sac"), or an avoir form
        // and a participle ("il a perdu sont sac").
        const bool nounAfter = hasReading(i + 1, Noun | Singular) && !hasReading(i + 1, Noun | Plural)
                               && !hasReading(i + 1, Finite | Third) && !has(i + 1, Infinitive | PastParticiple);
        const bool byPreposition = prepositions.contains(w(i - 1));
        const bool byVerb = has(i - 1, Finite) && hasReading(i - 1, Finite | Third | Singular)
                            && !has(i - 1, Noun | Adjective | Pronoun) && subjects3.contains(w(i - 2));
        const bool byParticiple = avoirForms.contains(w(i - 2)) && has(i - 1, PastParticiple);
        if (nounAfter && (byPreposition || byVerb || byParticiple))
            markWord(i, u"son"_qs, CoachKind::SonOuSont);
    }
}

void Checker::checkOnOnt(qsizetype i)
{
    const QString word = w(i);
    if (word == u"on") {
        const bool plural = w(i - 1) == u"ils" || w(i - 1) == u"elles";
        // For "Les enfants on mangé", the noun before reads only as plural and the word after is a
        // participle that is neither a noun nor finite, so "on" becomes "ont".
        const bool pluralNoun = hasReading(i - 1, Noun | Plural) && !hasReading(i - 1, Noun | Singular)
                                && has(i + 1, PastParticiple) && !has(i + 1, Noun | Finite);
        if (plural || pluralNoun)
            markWord(i, u"ont"_qs, CoachKind::OnOuOnt);
    } else if (word == u"ont") {
        // At a sentence start, "Ont mange" becomes "On mange": the next word must be third-person
        // singular and not a participle.
        if (sentenceStart(i) && verbFollows(i + 1) && hasReading(i + 1, Finite | Third | Singular)
            && !has(i + 1, PastParticiple))
            markWord(i, u"on"_qs, CoachKind::OnOuOnt);
    }
}

void Checker::checkCesSes(qsizetype i)
{
    const QString word = w(i);
    // Words that typically follow "c'est": "c'est un", "c'est moi", "c'est très".
    static const QSet<QString> afterCest = {u"un"_qs, u"une"_qs, u"le"_qs, u"la"_qs, u"mon"_qs, u"ma"_qs,
                                            u"ton"_qs, u"ta"_qs, u"moi"_qs, u"toi"_qs, u"lui"_qs, u"eux"_qs,
                                            u"très"_qs, u"trop"_qs, u"pas"_qs, u"vrai"_qs, u"du"_qs, u"l'"_qs};
    if (word == u"ses" || word == u"ces") {
        // The cases are tried in this order and only the first applies. A subject before gives
        // "s'est" ("il ses fait mal"). A word typical after "c'est" gives "c'est". "ses" before a
        // "-ci" or "-là" word gives "ces". Finally, "ces" before a body part or belonging, after a
        // third-person singular verb and its subject, gives "ses".
        if (subjects3.contains(w(i - 1))) {
            // "Il ses fait mal."
            markWord(i, u"s'est"_qs, CoachKind::CesSesCest);
        } else if (afterCest.contains(w(i + 1)) && !subjects.contains(w(i - 1))) {
            markWord(i, u"c'est"_qs, CoachKind::CesSesCest);
        } else if (word == u"ses" && (w(i + 1).endsWith(u"-ci") || w(i + 1).endsWith(u"-là"))) {
            markWord(i, u"ces"_qs, CoachKind::CesSesCest);
        } else if (word == u"ces" && ownedThings.contains(w(i + 1)) && !w(i + 2).startsWith(u'-')
                   && hasReading(i - 1, Finite | Third | Singular)
                   && (subjects3.contains(w(i - 2)) || (has(i - 2, Noun | ProperNoun) && !has(i - 2, Verb)))) {
            markWord(i, u"ses"_qs, CoachKind::CesSesCest);
        }
    } else if (word == u"c'" && w(i + 1) == u"est" && subjects3.contains(w(i - 1))) {
        // "Il c'est fait mal."
        mark(i, i + 1, u"s'est"_qs, CoachKind::CesSesCest);
    } else if (word == u"s'" && w(i + 1) == u"est" && sentenceStart(i)) {
        // "S'est" opening a sentence becomes "C'est". The mark spans both tokens, and mark
        // capitalises it.
        mark(i, i + 1, u"c'est"_qs, CoachKind::CesSesCest);
    }
}

void Checker::checkLeur(qsizetype i)
{
    const QString word = w(i);
    if (word == u"leurs") {
        // Before a verb, "leur" never takes an s.
        if (has(i + 1, Verb) && !hasReading(i + 1, Noun | Plural) && !hasReading(i + 1, Adjective | Plural))
            markWord(i, u"leur"_qs, CoachKind::LeurOuLeurs);
    } else if (word == u"leur") {
        // "leur jouets" becomes "leurs jouets": the next word must read only as a plural noun,
        // with no third-person finite, infinitive or participle reading.
        if (hasReading(i + 1, Noun | Plural) && !hasReading(i + 1, Noun | Singular) && !hasReading(i + 1, Finite | Third)
            && !has(i + 1, Infinitive | PastParticiple))
            markWord(i, u"leurs"_qs, CoachKind::LeurOuLeurs);
    }
}

void Checker::checkOu(qsizetype i)
{
    const QString word = w(i);
    if (word == u"ou") {
        static const QSet<QString> placeBefore = {u"là"_qs, u"d'"_qs, u"sais"_qs, u"sait"_qs, u"savons"_qs,
                                                  u"savez"_qs, u"savent"_qs, u"savoir"_qs, u"demande"_qs,
                                                  u"demandes"_qs, u"moment"_qs, u"jour"_qs, u"endroit"_qs};
        static const QSet<QString> questionVerbs = {u"est"_qs, u"sont"_qs, u"vas"_qs, u"va"_qs, u"vont"_qs,
                                                    u"habites"_qs, u"habite"_qs, u"allez"_qs, u"es"_qs};
        // After "là" or "d'", "ou" is always marked. After the other words it needs a subject
        // next, as in "je sais ou il est".
        const bool place = placeBefore.contains(w(i - 1))
                           && (w(i - 1) == u"là" || w(i - 1) == u"d'" || subjects.contains(w(i + 1)));
        // "Ou est le chat ?" opening a sentence becomes "Où".
        const bool question = sentenceStart(i) && questionVerbs.contains(w(i + 1));
        if (place || question)
            markWord(i, u"où"_qs, CoachKind::OuOuOu);
    } else if (word == u"où") {
        // "où bien", "oui où non" and a number "où" another number are marked as "ou".
        const bool orElse = w(i + 1) == u"bien" || (w(i - 1) == u"oui" && w(i + 1) == u"non")
                            || (has(i - 1, Number) && has(i + 1, Number));
        if (orElse)
            markWord(i, u"ou"_qs, CoachKind::OuOuOu);
    }
}

void Checker::checkCeSe(qsizetype i)
{
    const QString word = w(i);
    static const QSet<QString> relatives = {u"que"_qs, u"qu'"_qs, u"qui"_qs, u"dont"_qs};
    if (word == u"ce") {
        // "il ce lave", or "il ne ce lave" after a subject, becomes "se" when a verb follows that
        // is not a relative word.
        const bool subject = subjects3.contains(w(i - 1)) || w(i - 1) == u"ils" || w(i - 1) == u"elles";
        const bool negated = w(i - 1) == u"ne" && subjects.contains(w(i - 2));
        if ((subject || negated) && !relatives.contains(w(i + 1)) && has(i + 1, Verb))
            markWord(i, u"se"_qs, CoachKind::CeOuSe);
    } else if (word == u"se") {
        // "se que…" or "se livre": ce before a relative or a masculine noun.
        const bool beforeRelative = relatives.contains(w(i + 1)) && !subjects.contains(w(i - 1));
        // The next word must read as a masculine singular noun and must not possibly be a verb,
        // adjective, pronoun or adverb.
        const bool beforeNoun =
                hasReading(i + 1, Noun | Masculine | Singular) && !has(i + 1, Verb | Adjective | Pronoun | Adverb);
        if (beforeRelative || beforeNoun)
            markWord(i, u"ce"_qs, CoachKind::CeOuSe);
    }
}

void Checker::checkLa(qsizetype i)
{
    const QString word = w(i);
    if (word == u"la") {
        static const QSet<QString> placeBefore = {u"est"_qs, u"suis"_qs, u"es"_qs, u"sommes"_qs, u"êtes"_qs,
                                                  u"sont"_qs, u"était"_qs, u"étais"_qs, u"étaient"_qs, u"par"_qs,
                                                  u"reste"_qs, u"restent"_qs, u"restez"_qs, u"d'ici"_qs};
        // Two cases: after a form of être, "par", "reste" or "d'ici" and before punctuation other
        // than a hyphen or the end ("il est la."), "la" becomes "là". After il, elle, on or "qui"
        // and before a masculine singular participle that is not a noun, finite or infinitive ("il
        // la mangé"), it becomes "l'a".
        const Token *next = at(i + 1);
        if (placeBefore.contains(w(i - 1)) && (!next || (!next->word && next->text != u"-")))
            markWord(i, u"là"_qs, CoachKind::LaLaLa);
        else if ((subjects3.contains(w(i - 1)) || w(i - 1) == u"qui") && hasReading(i + 1, PastParticiple | Masculine | Singular)
                 && !has(i + 1, Noun) && !hasReading(i + 1, Finite | Third) && !isForm(w(i + 1), Infinitive))
            markWord(i, u"l'a"_qs, CoachKind::LaLaLa);
    } else if (word == u"là" && !isPunctuationOrEnd(i + 1)) {
        // A conjugated verb after its subject, other than a form of être, as in "je vois là
        // maison".
        const bool verbBefore = has(i - 1, Finite) && subjects.contains(w(i - 2)) && !etreForms.contains(w(i - 1));
        // The next word must read as a feminine singular noun. After such a verb it must not be an
        // infinitive or participle; otherwise it must not be a verb and the word before must not
        // be a noun.
        if (hasReading(i + 1, Noun | Feminine | Singular) && !has(i + 1, Adverb | Preposition | Pronoun | Adjective)
            && (verbBefore ? !has(i + 1, Infinitive | PastParticiple) : !has(i + 1, Verb) && !has(i - 1, Noun))
            && !isPunctuationOrEnd(i - 1))
            markWord(i, u"la"_qs, CoachKind::LaLaLa);
    }
}

void Checker::checkMesMais(qsizetype i)
{
    const QString word = w(i);
    // Words that open a clause after "mais", so "mes il pleut" becomes "mais il pleut".
    static const QSet<QString> afterMais = {u"je"_qs, u"j'"_qs, u"tu"_qs, u"il"_qs, u"elle"_qs, u"on"_qs,
                                            u"nous"_qs, u"vous"_qs, u"ils"_qs, u"elles"_qs, u"pas"_qs,
                                            u"non"_qs, u"aussi"_qs, u"quand"_qs, u"pourquoi"_qs, u"c'"_qs,
                                            u"le"_qs, u"la"_qs, u"les"_qs, u"un"_qs, u"une"_qs, u"ce"_qs};
    if (word == u"mes") {
        if (afterMais.contains(w(i + 1)))
            markWord(i, u"mais"_qs, CoachKind::MesOuMais);
    } else if (word == u"mais") {
        static const QSet<QString> mine = {u"je"_qs, u"j'"_qs};
        // "j'ai perdu mais clés" becomes "mes": the next word reads only as a plural noun, the
        // word before is a verb, participle or preposition, and "je" or "j'" appears in the
        // sentence.
        if (hasReading(i + 1, Noun | Plural) && !hasReading(i + 1, Noun | Singular) && !hasReading(i + 1, Finite | Third)
            && has(i - 1, Finite | PastParticiple | Preposition) && sentenceHas(i, mine))
            markWord(i, u"mes"_qs, CoachKind::MesOuMais);
    }
}

void Checker::checkErE(qsizetype i)
{
    const QString word = w(i);
    // Words of three letters or fewer are skipped. The word must be a known infinitive ending in
    // -er.
    if (word.size() > 3 && word.endsWith(u"er") && isForm(word, Infinitive)) {
        qsizetype aux = i - 1;
        // At most one adverb is skipped, as in "il a bien manger".
        if (between.contains(w(aux)))
            --aux;
        const QString auxiliary = w(aux);
        // avoir is not used after "y", and a bare "a" right after punctuation or at the start of
        // the text is not taken as an auxiliary.
        const bool avoir = avoirForms.contains(auxiliary) && w(aux - 1) != u"y" && !(auxiliary == u"a" && w(aux - 1).isEmpty());
        // être needs a subject or a negation before it, and not "c'" or "ce", so "c'est manger" is
        // left alone.
        const bool etre = etreForms.contains(auxiliary) && w(aux - 1) != u"c'" && w(aux - 1) != u"ce"
                          && (subjects.contains(w(aux - 1)) || w(aux - 1) == u"ne" || w(aux - 1) == u"n'");
        const bool avoirSubject = avoir && (subjects.contains(w(aux - 1)) || preverbs.contains(w(aux - 1))
                                            || has(aux - 1, Noun | ProperNoun | Pronoun));
        if (avoirSubject || etre) {
            // Builds the participle: "manger" gives "mangé".
            QString participle = word.left(word.size() - 2) + u"é"_qs;
            // With être, the participle agrees with the sentence's first word. For "elles sont
            // tomber", "tombé" gets "es" and becomes "tombées". A sentence starting with "ne" gets
            // no agreement.
            if (etre) {
                const auto [first, last] = sentence(i);
                const QString subject = w(first) == u"ne" ? QString() : w(first);
                if (subject == u"elle")
                    participle += u"e"_qs;
                else if (subject == u"elles")
                    participle += u"es"_qs;
                else if (subject == u"ils")
                    participle += u"s"_qs;
            }
            // Proposed only when the lexicon knows the built participle.
            if (isForm(participle, PastParticiple))
                markWord(i, participle, CoachKind::ErOuE);
        }
    } else if (word.size() > 2 && word.endsWith(u"é") && hasReading(i, PastParticiple) && !has(i, Noun)) {
        const QString before = w(i - 1);
        // For "il va mangé", "va" takes an infinitive and "il" is not a form of être, so "mangé"
        // becomes "manger".
        const bool modal = beforeInfinitive.contains(before) && !etreForms.contains(w(i - 2));
        // After "à" or "de", unless a pronoun or "rien", "chose" or "quoi" comes just before.
        const bool ofA = (before == u"à" || before == u"de") && !has(i - 2, Pronoun)
                         && w(i - 2) != u"rien" && w(i - 2) != u"chose" && w(i - 2) != u"quoi";
        const QString infinitive = word.left(word.size() - 1) + u"er"_qs;
        if ((modal || ofA) && !marked(i - 1) && isForm(infinitive, Infinitive))
            markWord(i, infinitive, CoachKind::ErOuE);
    }
}

// Candidates are tried in order: -al becomes -aux, -eau, -au and -eu take an x, and then a plain
// s. The first one the lexicon knows as a plural noun is used, so "cheval" gives "chevaux",
// "bateau" gives "bateaux" and "chat" gives "chats".
std::optional<QString> Checker::pluralOf(const QString &noun) const
{
    QStringList candidates;
    if (noun.endsWith(u"al"))
        candidates << noun.left(noun.size() - 2) + u"aux"_qs;
    if (noun.endsWith(u"eau") || noun.endsWith(u"au") || noun.endsWith(u"eu"))
        candidates << noun + u"x"_qs;
    candidates << noun + u"s"_qs;
    for (const QString &candidate : std::as_const(candidates)) {
        if (isForm(candidate, Noun | Plural))
            return candidate;
    }
    return std::nullopt;
}

void Checker::checkPlural(qsizetype i)
{
    const QString word = w(i);
    // Digits count when there are four characters or fewer, the value is above 1 and the first
    // character is not 0, so "3" and "12" trigger the check while "1" and "05" do not.
    const bool number = numbers.contains(word)
                        || (word.size() <= 4 && word.toInt() > 1 && word.front() != u'0');
    const bool determiner = pluralDeterminers.contains(word);
    if (!number && !determiner)
        return;
    const qsizetype n = i + 1;
    const QString noun = w(n);
    // The next token must be a word that is not hyphenated, not a number, not a month and not
    // ending in a digit.
    if (noun.isEmpty() || noun.contains(u'-') || numbers.contains(noun) || months.contains(noun) || noun.back().isNumber())
        return;
    // Only nouns that read as singular, never as plural, and that are not proper nouns are
    // changed. "trois souris" is left alone because "souris" may already be plural.
    if (!hasReading(n, Noun | Singular) || hasReading(n, Noun | Plural) || has(n, ProperNoun))
        return;
    if (number) {
        static const QSet<QString> dateBefore = {u"le"_qs, u"la"_qs, u"l'"_qs, u"numéro"_qs, u"page"_qs,
                                                 u"chapitre"_qs, u"du"_qs, u"au"_qs};
        // After a number, a preceding "le", "page", "numéro" and similar words means a date or a
        // reference, as in "le trois", so nothing is marked.
        if (dateBefore.contains(w(i - 1)) || has(n, Pronoun | Adverb | Preposition))
            return;
    } else {
        // After a determiner, the noun must have no other part of speech. A determiner right after
        // a subject is taken as a pronoun, as in "il les mange".
        if (has(n, Verb | Adjective | Pronoun | Adverb | Preposition | Determiner) || subjects.contains(w(i - 1)))
            return;
    }
    const std::optional<QString> plural = pluralOf(noun);
    if (!plural)
        return;
    QString replacement = *plural;
    if (m_tokens[n].text[0].isUpper())
        replacement[0] = replacement[0].toUpper();
    // The explanation is rebuilt only when mark accepted the plural. It uses the number or
    // determiner token, because the plural sentences quote the word before the noun: "trois chat"
    // gives « trois » and « trois chats ».
    const qsizetype before = m_marks.size();
    markWord(n, replacement, number ? CoachKind::PluralNumber : CoachKind::PluralDeterminer);
    if (m_marks.size() > before)
        m_marks.last().explanation = childExplanation(m_marks.last().kind, m_tokens[i].text, replacement);
}

} // namespace

HomophoneCoach::HomophoneCoach(std::shared_ptr<const Lexicon> lexicon) : m_lexicon(std::move(lexicon)) {}

QList<CoachMark> HomophoneCoach::check(QStringView paragraph) const
{
    // Without a lexicon, no marks are given.
    if (!m_lexicon)
        return {};
    // A new Checker is built for each paragraph, so tokens and marks never carry over between
    // calls.
    return Checker(*m_lexicon, paragraph).run();
}
