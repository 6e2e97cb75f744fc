// LibreOffice as the word processor a pupil or teacher may open a story in:
// what the editor saves opens there with every attribute, and what
// LibreOffice saves as RTF opens in the editor with them.

#include "rtfdocumentdescription.h"
#include "rtfreader.h"
#include "rtfwriter.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <optional>

using namespace RtfTest;

namespace {

// Converts an OpenDocument length to twips, 1440 per inch and 20 per point. "0.25in" gives 360. A
// length with an unknown unit, or an empty one, gives 0, so an absent margin reads as 0.
int twipsOf(const QString &length)
{
    static const QList<QPair<QString, double>> units = {
        {QStringLiteral("in"), 1440.0}, {QStringLiteral("cm"), 1440.0 / 2.54},
        {QStringLiteral("mm"), 144.0 / 2.54}, {QStringLiteral("pt"), 20.0}};
    for (const auto &[unit, factor] : units) {
        if (length.endsWith(unit))
            return qRound(length.chopped(unit.size()).toDouble() * factor);
    }
    return 0;
}

// One paragraph, in RTF's own terms: twips, with the bullet inside \li.
QString paragraphLine(const QString &alignment, int left, int right, int first, bool bullet)
{
    // Runs of a paragraph are not part of this line; the callers append them after it.
    return QStringLiteral("¶ %1 li=%2 ri=%3 fi=%4%5")
        .arg(alignment).arg(left).arg(right).arg(first)
        .arg(bullet ? QStringLiteral(" bullet") : QString());
}

// The editor's document as a word processor sees it.
QStringList describeAsRtf(const QTextDocument &doc)
{
    // Pixels become twips at 15 per pixel.
    QStringList lines;
    const QStringList plain = describe(doc);
    int line = 0;
    // One indent width in twips: with the maker's 20 pixels that is 300.
    const int bullet = qRound(doc.indentWidth() * 15);
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat f = block.blockFormat();
        const bool listed = block.textList() != nullptr;
        // A list paragraph gets the bullet width added to its left margin and taken from its first
        // line. A bullet paragraph with 10 pixels of left margin gives li=150+300=450 and
        // fi=0-300=-300.
        lines << paragraphLine(alignmentName(f.alignment()),
                               qRound(f.leftMargin() * 15) + (listed ? bullet : 0),
                               qRound(f.rightMargin() * 15),
                               qRound(f.textIndent() * 15) - (listed ? bullet : 0), listed);
        ++line;
        // Copies the run lines that describe() wrote after this block's "¶" line. This relies on
        // describe() giving exactly one "¶" line per block, in the same order.
        while (line < plain.size() && !plain[line].startsWith(u'¶'))
            lines << plain[line++];
    }
    return lines;
}

// Reads the paragraphs and character runs of a flat OpenDocument text.
class FlatOdt
{
public:
    // The document is read at construction; lines holds the result in the shape describeAsRtf
    // writes.
    explicit FlatOdt(const QByteArray &xml) { read(xml); }
    QStringList lines;

private:
    // A named style: its parent for inheritance, and its properties keyed by attribute local name,
    // so "fo:font-size" is stored as "font-size".
    struct Style {
        QString parent;
        QString listStyle;
        QHash<QString, QString> properties;
    };

    // Looks the property up through the parent chain, at most 20 styles deep, so a cycle of
    // parents ends. An unknown style stops the walk, and the defaults from default-style answer
    // last.
    QString property(const QString &styleName, const QString &name) const
    {
        QString current = styleName;
        for (int guard = 0; guard < 20 && !current.isEmpty(); ++guard) {
            const auto style = m_styles.constFind(current);
            if (style == m_styles.constEnd())
                break;
            if (style->properties.contains(name))
                return style->properties.value(name);
            current = style->parent;
        }
        return m_defaults.value(name);
    }

    QString charProperty(const QString &name) const
    {
        // Innermost span first. A span wins only when its own style sets the property, so a value
        // it merely inherits cannot override the paragraph's style.
        for (auto it = m_spanStyles.crbegin(); it != m_spanStyles.crend(); ++it) {
            const QString value = property(*it, name);
            if (!value.isEmpty() && m_styles.value(*it).properties.contains(name))
                return value;
        }
        return property(m_paragraphStyle, name);
    }

    // The colour of the innermost style that says one; empty for automatic.
    QString charColour() const
    {
        // The paragraph's style goes first and is then walked last by the reverse loop, so the
        // innermost span decides; each style's parent chain is walked in turn.
        QStringList styles = {m_paragraphStyle};
        styles += m_spanStyles;
        for (auto it = styles.crbegin(); it != styles.crend(); ++it) {
            for (QString current = *it; m_styles.contains(current); current = m_styles.value(current).parent) {
                const QHash<QString, QString> &p = m_styles[current].properties;
                // "use-window-font-color" means automatic colour, which reads as no colour,
                // matching an unset foreground in describeChars.
                if (p.value(QStringLiteral("use-window-font-color")) == QStringLiteral("true"))
                    return {};
                if (p.contains(QStringLiteral("color")))
                    return p.value(QStringLiteral("color"));
            }
        }
        return {};
    }

    // Builds the same string shape as describeChars, so the lines can be compared with those from
    // describe().
    QString currentRunFormat() const
    {
        // The font name refers to a font-face declaration, whose family, with its quotes removed,
        // is what is printed.
        QString fontName = charProperty(QStringLiteral("font-name"));
        fontName = m_fontFaces.value(fontName, fontName);
        // chopped(2) drops the unit, so "12pt" gives 12 and "18pt" gives 18. A missing size gives
        // "size=0".
        QString d = QStringLiteral("font=%1 size=%2").arg(fontName).arg(
            charProperty(QStringLiteral("font-size")).chopped(2).toDouble());
        if (charProperty(QStringLiteral("font-weight")) == QStringLiteral("bold"))
            d += QStringLiteral(" bold");
        if (charProperty(QStringLiteral("font-style")) == QStringLiteral("italic"))
            d += QStringLiteral(" italic");
        const QString underline = charProperty(QStringLiteral("text-underline-style"));
        if (!underline.isEmpty() && underline != QStringLiteral("none"))
            d += QStringLiteral(" underline");
        const QString strike = charProperty(QStringLiteral("text-line-through-style"));
        if (!strike.isEmpty() && strike != QStringLiteral("none"))
            d += QStringLiteral(" strike");
        const QString colour = charColour();
        if (!colour.isEmpty())
            d += QStringLiteral(" colour=") + colour;
        return d;
    }

    void addText(const QString &text)
    {
        // The format is worked out for every piece of text. Adjacent spans with identical formats
        // then merge into one run, just as describe() merges fragments.
        const QString format = currentRunFormat();
        if (format != m_runFormat)
            endRun();
        m_runFormat = format;
        m_runText += text;
    }

    void endRun()
    {
        // Only runs with text become lines. m_runFormat is cleared as well, so the next text
        // always starts a fresh run.
        if (!m_runText.isEmpty())
            lines << QStringLiteral("  «%1» %2").arg(m_runText, m_runFormat);
        m_runText.clear();
        m_runFormat.clear();
    }

    void startParagraph(const QString &style)
    {
        m_paragraphStyle = style;
        m_inParagraph = true;
        QString align = property(style, QStringLiteral("text-align"));
        // "end" and "right" both read as right. "start", "left" and a missing value read as left.
        align = align == QStringLiteral("center") ? QStringLiteral("centre")
              : align == QStringLiteral("end") || align == QStringLiteral("right") ? QStringLiteral("right")
              : align == QStringLiteral("justify") ? QStringLiteral("justify")
                                                   : QStringLiteral("left");
        // The enclosing text:list's style wins over the paragraph style's list-style-name.
        QString list = m_listStyle;
        if (list.isEmpty())
            list = property(style, QStringLiteral("list-style-name"));
        // A paragraph is a bullet only inside a list whose style has a bullet at level 1.
        const bool bullet = m_inList > 0 && m_bulletLists.contains(list);
        // A list paragraph without indents of its own has its level's.
        const QHash<QString, QString> level = m_levelIndents.value({list, m_inList});
        // Paragraph P2 inside list L1 at depth 1 has no margins of its own, so it takes the
        // level's 0.5in = 720 as margin-left and -0.25in = -360 as text-indent. The right margin
        // never comes from the list.
        const auto indent = [&](const QString &name) {
            const QString own = property(style, name);
            return twipsOf(own.isEmpty() && m_inList > 0 ? level.value(name) : own);
        };
        lines << paragraphLine(align, indent(QStringLiteral("margin-left")),
                               twipsOf(property(style, QStringLiteral("margin-right"))),
                               indent(QStringLiteral("text-indent")), bullet);
    }

    // A single pass over the XML. Styles, defaults, font faces and list levels are recorded only
    // until office:text opens; after that, paragraphs, spans and text produce lines.
    void read(const QByteArray &xml)
    {
        QXmlStreamReader x(xml);
        QString styleName;
        QString listStyleName;
        int listLevel = 0;
        bool inBody = false;
        while (!x.atEnd()) {
            x.readNext();
            // name() is the local name, so the element checks below ignore the namespace prefix
            // unless they test the URI.
            const QStringView name = x.name();
            const QXmlStreamAttributes a = x.attributes();
            if (x.isStartElement()) {
                // Maps a font-face's name to its family; LibreOffice quotes families with spaces,
                // as in "'Times New Roman'".
                if (name == u"font-face") {
                    m_fontFaces.insert(a.value(QLatin1String("style:name")).toString(),
                                       a.value(QLatin1String("svg:font-family")).toString().remove(u'\''));
                } else if (name == u"style" && !inBody) {
                    styleName = a.value(QLatin1String("style:name")).toString();
                    // Creating the entry here gives a style with no properties an entry too, so
                    // property() can still walk through it to its parent.
                    Style &s = m_styles[styleName];
                    s.parent = a.value(QLatin1String("style:parent-style-name")).toString();
                    // Stored as an ordinary property, so paragraphs inherit it through the parent
                    // chain.
                    if (a.hasAttribute(QLatin1String("style:list-style-name")))
                        s.properties.insert(QStringLiteral("list-style-name"),
                                            a.value(QLatin1String("style:list-style-name")).toString());
                } else if (name == u"default-style") {
                    // With no style name, the properties that follow go to m_defaults.
                    styleName.clear();
                } else if ((name == u"text-properties" || name == u"paragraph-properties") && !inBody) {
                    // Properties are keyed by local name, so "fo:margin-left" and
                    // "style:font-name" are looked up as "margin-left" and "font-name".
                    for (const QXmlStreamAttribute &attr : a) {
                        if (styleName.isEmpty())
                            m_defaults.insert(attr.name().toString(), attr.value().toString());
                        else
                            m_styles[styleName].properties.insert(attr.name().toString(), attr.value().toString());
                    }
                } else if (name == u"list-style") {
                    // Remembered for the level styles nested inside this list style.
                    listStyleName = a.value(QLatin1String("style:name")).toString();
                } else if (name == u"list-level-style-bullet" || name == u"list-level-style-number") {
                    // text:level is 1 for the outermost level, the same count m_inList reaches at
                    // that depth.
                    listLevel = a.value(QLatin1String("text:level")).toInt();
                    if (name == u"list-level-style-bullet" && listLevel == 1)
                        m_bulletLists.insert(listStyleName);
                } else if (name == u"list-level-label-alignment") {
                    // Indents are kept per (list style, level) pair; startParagraph reads them for
                    // list paragraphs without indents of their own.
                    QHash<QString, QString> &indents = m_levelIndents[{listStyleName, listLevel}];
                    indents.insert(QStringLiteral("margin-left"), a.value(QLatin1String("fo:margin-left")).toString());
                    indents.insert(QStringLiteral("text-indent"), a.value(QLatin1String("fo:text-indent")).toString());
                } else if (name == u"text" && x.namespaceUri().contains(u"office")) {
                    inBody = true;
                } else if (inBody && name == u"list") {
                    // Nested lists usually carry no style name, so the outer list's style stays in
                    // force until the depth returns to 0.
                    ++m_inList;
                    if (a.hasAttribute(QLatin1String("text:style-name")))
                        m_listStyle = a.value(QLatin1String("text:style-name")).toString();
                } else if (inBody && (name == u"p" || name == u"h")) {
                    startParagraph(a.value(QLatin1String("text:style-name")).toString());
                } else if (inBody && name == u"span") {
                    m_spanStyles << a.value(QLatin1String("text:style-name")).toString();
                } else if (inBody && name == u"s") {
                    // text:s stands for c spaces. A missing count reads as 0 and is raised to 1.
                    addText(QString(qMax(1, a.value(QLatin1String("text:c")).toInt()), u' '));
                } else if (inBody && name == u"tab") {
                    addText(QStringLiteral("\t"));
                } else if (inBody && name == u"line-break") {
                    // QChar::LineSeparator is the character QTextDocument uses for a line break
                    // inside a block.
                    addText(QString(QChar::LineSeparator));
                }
            } else if (x.isEndElement()) {
                if (inBody && (name == u"p" || name == u"h")) {
                    // Closing a paragraph flushes its last run. Runs never continue across
                    // paragraphs.
                    endRun();
                    m_inParagraph = false;
                } else if (inBody && name == u"span") {
                    // Pops the innermost span, so charProperty falls back to the span outside it
                    // or to the paragraph.
                    m_spanStyles.removeLast();
                } else if (inBody && name == u"list") {
                    if (--m_inList == 0)
                        m_listStyle.clear();
                } else if (name == u"text" && x.namespaceUri().contains(u"office")) {
                    inBody = false;
                }
            } else if (x.isCharacters() && m_inParagraph) {
                // Text between elements outside a paragraph, such as the indentation around list
                // items, is ignored.
                addText(x.text().toString());
            }
        }
    }

    QHash<QString, Style> m_styles;
    QHash<QString, QString> m_defaults;
    QHash<QString, QString> m_fontFaces;
    // List styles whose level 1 is a bullet.
    QSet<QString> m_bulletLists;
    QHash<QPair<QString, int>, QHash<QString, QString>> m_levelIndents;  // by list style and level
    // The style of the open paragraph; the lowest-priority source for character properties.
    QString m_paragraphStyle;
    // Styles of the open spans, outermost first.
    QStringList m_spanStyles;
    QString m_listStyle;
    // Depth of text:list nesting; 0 outside lists.
    int m_inList = 0;
    bool m_inParagraph = false;
    QString m_runText;
    QString m_runFormat;
};

} // namespace

// Each test writes its input into the shared temporary folder, has LibreOffice convert it, and
// compares the result as description lines.
class TestRtfLibreOffice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void savedStoryOpensIntactInLibreOffice();
    void libreOfficeRtfOpensIntactInTheEditor();
    void savedListsShowTheirNumbersInLibreOffice();
    void libreOfficeListsOpenNumberedInTheEditor();

private:
    // Writes the bytes to a file of the test folder and converts it with
    // LibreOffice; the bytes of the result.
    std::optional<QByteArray> convert(const QString &name, const QByteArray &bytes, const QString &format);

    // Path of the soffice executable found on the PATH.
    QString m_soffice;
    // Holds inputs, outputs and LibreOffice's profile for the whole run.
    QTemporaryDir m_dir;
};

void TestRtfLibreOffice::initTestCase()
{
    m_soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // Skipping in initTestCase skips every test of the class.
    if (m_soffice.isEmpty())
        QSKIP("LibreOffice (soffice) is not installed");
    QVERIFY(m_dir.isValid());
}

std::optional<QByteArray> TestRtfLibreOffice::convert(const QString &name, const QByteArray &bytes,
                                                      const QString &format)
{
    // Write failure, timeout and a missing output all give nullopt, so each caller checks with one
    // QVERIFY2.
    const QString file = m_dir.filePath(name);
    if (!writeFile(file, bytes))
        return std::nullopt;
    const QString out = m_dir.filePath(QStringLiteral("out"));
    QProcess soffice;
    // The user installation points inside the temporary folder, so the run uses a fresh profile
    // there.
    soffice.start(m_soffice, {QStringLiteral("-env:UserInstallation=file://") + m_dir.filePath(QStringLiteral("profile")),
                              QStringLiteral("--headless"), QStringLiteral("--norestore"),
                              QStringLiteral("--convert-to"), format, QStringLiteral("--outdir"), out, file});
    // LibreOffice gets up to 180 seconds. On a timeout it is killed and waited for before
    // returning.
    if (!soffice.waitForFinished(180000)) {
        soffice.kill();
        soffice.waitForFinished();
        return std::nullopt;
    }
    const QString base = QFileInfo(file).completeBaseName();
    // The output name is the input's base name with the part of the format before its first ':'.
    // "txt:Text (encoded):UTF8" on listes.rtf gives "out/listes.txt".
    QFile result(out + u'/' + base + u'.' + format.section(u':', 0, 0));
    if (!result.open(QIODevice::ReadOnly))
        return std::nullopt;
    return result.readAll();
}

// Every attribute the editor sets goes through writeRtf, then LibreOffice to flat ODT, and is
// compared in twips.
void TestRtfLibreOffice::savedStoryOpensIntactInLibreOffice()
{
    const QString arial = QStringLiteral("Arial");
    QTextDocument doc;
    // The first paragraph's 20, 40 and 10 pixels are expected as li=300 ri=600 fi=150. The bullet
    // paragraph with left 10 is expected as li=450 fi=-300.
    DocumentMaker(doc)
        .paragraph(blockFormat(Qt::AlignHCenter, 20, 40, 10))
        .text(QStringLiteral("Il était "))
        .text(QStringLiteral("gras"), charFormat(arial, 12, true))
        .text(QStringLiteral(" "))
        .text(QStringLiteral("penché"), charFormat(arial, 12, false, true))
        .text(QStringLiteral(" "))
        .text(QStringLiteral("souligné"), charFormat(arial, 12, false, false, true))
        .text(QStringLiteral(" "))
        .text(QStringLiteral("barré"), charFormat(arial, 12, false, false, false, true))
        .text(QStringLiteral(" "))
        .text(QStringLiteral("rouge"), charFormat(arial, 12, false, false, false, false, Qt::red))
        .text(QStringLiteral(" "))
        .text(QStringLiteral("Times 18"), charFormat(QStringLiteral("Times New Roman"), 18))
        .paragraph(blockFormat(Qt::AlignLeft, 10), true).text(QStringLiteral("puce € 中"))
        .paragraph(blockFormat(Qt::AlignLeft), true).text(QStringLiteral("seconde"))
        .paragraph(blockFormat(Qt::AlignRight, 0, 15)).text(QStringLiteral("fin à droite"))
        .paragraph(blockFormat(Qt::AlignJustify)).text(QStringLiteral("justifié"));

    const auto fodt = convert(QStringLiteral("recit.rtf"), writeRtf(doc), QStringLiteral("fodt"));
    QVERIFY2(fodt, "LibreOffice did not convert the file");
    // Read from what LibreOffice produced.
    const QStringList seen = FlatOdt(*fodt).lines;
    // Built from the editor's document.
    const QStringList written = describeAsRtf(doc);
    // Both full lists are printed when they differ, before QCOMPARE fails.
    if (seen != written)
        qInfo().noquote() << "LibreOffice shows:\n" << seen.join(u'\n') << "\nthe editor had:\n" << written.join(u'\n');
    QCOMPARE(seen, written);
}

// The reverse road: a flat ODT goes to RTF through LibreOffice, and readRtf must rebuild every
// attribute.
void TestRtfLibreOffice::libreOfficeRtfOpensIntactInTheEditor()
{
    // A document as LibreOffice keeps it, with every attribute the editor sets.
    const QByteArray fodt = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:font-face-decls>
  <style:font-face style:name="Arial" svg:font-family="Arial"/>
  <style:font-face style:name="Times New Roman" svg:font-family="'Times New Roman'"/>
 </office:font-face-decls>
 <office:automatic-styles>
  <style:style style:name="P1" style:family="paragraph">
   <style:paragraph-properties fo:text-align="center" fo:margin-left="0.25in" fo:margin-right="0.5in" fo:text-indent="0.125in"/>
  </style:style>
  <style:style style:name="P2" style:family="paragraph" style:list-style-name="L1"/>
  <style:style style:name="P3" style:family="paragraph">
   <style:paragraph-properties fo:text-align="end" fo:margin-right="0.25in"/>
  </style:style>
  <style:style style:name="P4" style:family="paragraph">
   <style:paragraph-properties fo:text-align="justify"/>
  </style:style>
  <style:style style:name="T0" style:family="text"><style:text-properties style:font-name="Arial" fo:font-size="12pt"/></style:style>
  <style:style style:name="T1" style:family="text"><style:text-properties style:font-name="Arial" fo:font-size="12pt" fo:font-weight="bold"/></style:style>
  <style:style style:name="T2" style:family="text"><style:text-properties style:font-name="Arial" fo:font-size="12pt" fo:font-style="italic"/></style:style>
  <style:style style:name="T3" style:family="text"><style:text-properties style:font-name="Arial" fo:font-size="12pt" style:text-underline-style="solid" style:text-underline-width="auto" style:text-underline-color="font-color"/></style:style>
  <style:style style:name="T4" style:family="text"><style:text-properties style:font-name="Arial" fo:font-size="12pt" style:text-line-through-style="solid"/></style:style>
  <style:style style:name="T5" style:family="text"><style:text-properties style:font-name="Arial" fo:font-size="12pt" fo:color="#0000ff"/></style:style>
  <style:style style:name="T6" style:family="text"><style:text-properties style:font-name="Times New Roman" fo:font-size="18pt"/></style:style>
  <text:list-style style:name="L1">
   <text:list-level-style-bullet text:level="1" text:bullet-char="•">
    <style:list-level-properties text:list-level-position-and-space-mode="label-alignment">
     <style:list-level-label-alignment text:label-followed-by="listtab" text:list-tab-stop-position="0.5in" fo:text-indent="-0.25in" fo:margin-left="0.5in"/>
    </style:list-level-properties>
   </text:list-level-style-bullet>
  </text:list-style>
 </office:automatic-styles>
 <office:body>
  <office:text>
   <text:p text:style-name="P1"><text:span text:style-name="T0">Il était </text:span><text:span text:style-name="T1">gras</text:span><text:span text:style-name="T0"> </text:span><text:span text:style-name="T2">penché</text:span><text:span text:style-name="T0"> </text:span><text:span text:style-name="T3">souligné</text:span><text:span text:style-name="T0"> </text:span><text:span text:style-name="T4">barré</text:span><text:span text:style-name="T0"> </text:span><text:span text:style-name="T5">bleu</text:span><text:span text:style-name="T0"> </text:span><text:span text:style-name="T6">Times 18</text:span></text:p>
   <text:list text:style-name="L1">
    <text:list-item><text:p text:style-name="P2"><text:span text:style-name="T0">puce € Привет</text:span></text:p></text:list-item>
    <text:list-item><text:p text:style-name="P2"><text:span text:style-name="T0">seconde</text:span></text:p></text:list-item>
   </text:list>
   <text:p text:style-name="P3"><text:span text:style-name="T0">fin à droite</text:span></text:p>
   <text:p text:style-name="P4"><text:span text:style-name="T0">justifié</text:span></text:p>
  </office:text>
 </office:body>
</office:document>
)";
    // LibreOffice writes the RTF from the flat ODT above.
    const auto rtf = convert(QStringLiteral("libreoffice.fodt"), fodt, QStringLiteral("rtf"));
    QVERIFY2(rtf, "LibreOffice did not convert the file");

    QTextDocument doc;
    const RtfReadResult result = readRtf(*rtf, doc);
    // The reader's error text is shown when it fails.
    QVERIFY2(result.ok, qPrintable(result.error));
    const QString arial = QStringLiteral("font=Arial size=12");
    // Inches become pixels at 96 per inch. P1's 0.25in, 0.5in and 0.125in give left=24, right=48
    // and first=12. The bullet items of L1, at 0.5in = 48 pixels, read as left=24 plus one indent
    // width of 24.
    QCOMPARE(describe(doc), QStringList({
        QStringLiteral("¶ centre left=24 right=48 first=12"),
        QStringLiteral("  «Il était » ") + arial,
        QStringLiteral("  «gras» ") + arial + QStringLiteral(" bold"),
        QStringLiteral("  « » ") + arial,
        QStringLiteral("  «penché» ") + arial + QStringLiteral(" italic"),
        QStringLiteral("  « » ") + arial,
        QStringLiteral("  «souligné» ") + arial + QStringLiteral(" underline"),
        QStringLiteral("  « » ") + arial,
        QStringLiteral("  «barré» ") + arial + QStringLiteral(" strike"),
        QStringLiteral("  « » ") + arial,
        QStringLiteral("  «bleu» ") + arial + QStringLiteral(" colour=#0000ff"),
        QStringLiteral("  « » ") + arial,
        QStringLiteral("  «Times 18» font=Times New Roman size=18"),
        QStringLiteral("¶ left left=24 right=0 first=0 list=disc indent=1 width=24"),
        QStringLiteral("  «puce € Привет» ") + arial,
        QStringLiteral("¶ left left=24 right=0 first=0 list=disc indent=1 width=24"),
        QStringLiteral("  «seconde» ") + arial,
        QStringLiteral("¶ right left=0 right=24 first=0"),
        QStringLiteral("  «fin à droite» ") + arial,
        QStringLiteral("¶ justify left=0 right=0 first=0"),
        QStringLiteral("  «justifié» ") + arial,
    }));
}

// The labels LibreOffice shows, as its text export writes them.
void TestRtfLibreOffice::savedListsShowTheirNumbersInLibreOffice()
{
    // The document from listsDocument goes through writeRtf to LibreOffice's UTF-8 text export,
    // which writes each list label before its text.
    QTextDocument doc;
    listsDocument(doc);
    const auto txt = convert(QStringLiteral("listes.rtf"), writeRtf(doc), QStringLiteral("txt:Text (encoded):UTF8"));
    QVERIFY2(txt, "LibreOffice did not convert the file");
    QStringList seen;
    // The byte order mark is dropped and empty lines are skipped, so each line is one paragraph.
    for (QString line : QString::fromUtf8(*txt).remove(QChar(0xFEFF)).split(u'\n', Qt::SkipEmptyParts)) {
        line = line.trimmed();
        if (!line.isEmpty() && QStringView(u"•◦▪").contains(line.front()))
            line.front() = u'•'; // LibreOffice picks its own bullet for each level
        seen << line;
    }
    // The nested letters do not break the decimal list: "deux" is still 2. The roman list starts
    // at IV and the lower-roman list at ii.
    QCOMPARE(seen, QStringList({
        QStringLiteral("avant"), QStringLiteral("1. un"), QStringLiteral("a. sous un"),
        QStringLiteral("b. sous deux"), QStringLiteral("2. deux"), QStringLiteral("• puce dedans"),
        QStringLiteral("milieu"), QStringLiteral("IV. quatre"), QStringLiteral("V. cinq"),
        QStringLiteral("A. lettre"), QStringLiteral("ii. deux"), QStringLiteral("• puce"),
    }));
}

// L1 starts at 3 with a nested letter level. The reader must carry the start and restart the
// letters under each number, and L2 must read as upper roman.
void TestRtfLibreOffice::libreOfficeListsOpenNumberedInTheEditor()
{
    // Numbered lists as LibreOffice keeps them: a start number, a nested
    // level of letters, and roman numbers.
    const QByteArray fodt = R"xml(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:automatic-styles>
  <text:list-style style:name="L1">
   <text:list-level-style-number text:level="1" style:num-suffix="." style:num-format="1" text:start-value="3">
    <style:list-level-properties text:list-level-position-and-space-mode="label-alignment">
     <style:list-level-label-alignment text:label-followed-by="listtab" fo:text-indent="-0.25in" fo:margin-left="0.5in"/>
    </style:list-level-properties>
   </text:list-level-style-number>
   <text:list-level-style-number text:level="2" style:num-suffix=")" style:num-format="a">
    <style:list-level-properties text:list-level-position-and-space-mode="label-alignment">
     <style:list-level-label-alignment text:label-followed-by="listtab" fo:text-indent="-0.25in" fo:margin-left="0.75in"/>
    </style:list-level-properties>
   </text:list-level-style-number>
  </text:list-style>
  <text:list-style style:name="L2">
   <text:list-level-style-number text:level="1" style:num-suffix="." style:num-format="I">
    <style:list-level-properties text:list-level-position-and-space-mode="label-alignment">
     <style:list-level-label-alignment text:label-followed-by="listtab" fo:text-indent="-0.25in" fo:margin-left="0.5in"/>
    </style:list-level-properties>
   </text:list-level-style-number>
  </text:list-style>
 </office:automatic-styles>
 <office:body>
  <office:text>
   <text:list text:style-name="L1">
    <text:list-item><text:p>trois</text:p>
     <text:list><text:list-item><text:p>a</text:p></text:list-item><text:list-item><text:p>b</text:p></text:list-item></text:list>
    </text:list-item>
    <text:list-item><text:p>quatre</text:p>
     <text:list><text:list-item><text:p>a encore</text:p></text:list-item></text:list>
    </text:list-item>
   </text:list>
   <text:p>texte</text:p>
   <text:list text:style-name="L2">
    <text:list-item><text:p>un</text:p></text:list-item>
    <text:list-item><text:p>deux</text:p></text:list-item>
   </text:list>
  </office:text>
 </office:body>
</office:document>
)xml";
    // LibreOffice writes the RTF from the flat ODT above.
    const auto rtf = convert(QStringLiteral("listes-libreoffice.fodt"), fodt, QStringLiteral("rtf"));
    QVERIFY2(rtf, "LibreOffice did not convert the file");
    QTextDocument doc;
    const RtfReadResult result = readRtf(*rtf, doc);
    // The reader's error text is shown when it fails.
    QVERIFY2(result.ok, qPrintable(result.error));
    QStringList lists;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        lists << (b.text() + u' ' + describeParagraph(b).section(u' ', 5, -3)).trimmed();
    // The start value 3 gives "trois" n=3 and "quatre" n=4. Each nested letter list starts again
    // at 1.
    QCOMPARE(lists, QStringList({
        QStringLiteral("trois list=decimal n=3"), QStringLiteral("a list=lower-alpha n=1"),
        QStringLiteral("b list=lower-alpha n=2"), QStringLiteral("quatre list=decimal n=4"),
        QStringLiteral("a encore list=lower-alpha n=1"), QStringLiteral("texte"),
        QStringLiteral("un list=upper-roman n=1"), QStringLiteral("deux list=upper-roman n=2"),
    }));
}

// Builds a QApplication and runs the slots in order, initTestCase first.
QTEST_MAIN(TestRtfLibreOffice)
#include "tst_rtflibreoffice.moc"
