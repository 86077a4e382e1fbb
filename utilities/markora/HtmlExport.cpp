#include "utilities/markora/HtmlExport.h"

#include "platform/core/ProgramFolder.h"
#include "platform/rtf/Rtf.h"
#include "utilities/frame/TableReplace.h"
#include "utilities/frame/TextFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <algorithm>
#include <utility>
#include <vector>

namespace {
constexpr int kWindow = 64; // characters examined after a prefix or around an at sign
constexpr int kTableText = 100; // longest replacement a table line gives

bool isUrlChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '/'
        || u == '\\';
}

const QString &fewLinesCaption()
{
    static const QString caption
        = QStringLiteral("Markora - Converting... ... Press Esc to abort ");
    return caption;
}

RunFormat formatOf(const QTextCharFormat &f)
{
    RunFormat r;
    r.bold = f.hasProperty(QTextFormat::FontWeight) && f.fontWeight() > QFont::Medium;
    r.italic = f.fontItalic();
    r.underline = f.fontUnderline();
    r.strikeOut = f.fontStrikeOut();
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        r.color = FromQColor(f.foreground().color());
    if (f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0)
        r.size = static_cast<int>(f.fontPointSize() + 1e-6);
    QString face = f.fontFamilies().toStringList().value(0);
    if (face.isEmpty())
        face = f.stringProperty(QTextFormat::FontFamily);
    if (!face.isEmpty())
        r.face = face;
    return r;
}

// A fragment's text as the page takes it: a line break inside a paragraph is
// a break of the text; embedded objects have no text.
QString fragmentText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            out.append(QLatin1String("\r\n"));
        else if (c != QChar::ObjectReplacementCharacter)
            out.append(c);
    }
    return out;
}

void appendRun(QList<TextRun> &runs, const QString &text, const RunFormat &format)
{
    if (text.isEmpty())
        return;
    if (!runs.isEmpty() && runs.last().format == format)
        runs.last().text.append(text);
    else
        runs.append({text, format});
}

QString replacePlaceholders(QString body)
{
    static const std::pair<const char *, const char *> kPlaceholders[] = {
        {"##1", "ftp://"},
        {"##2", "file:"},
        {"##3", "mailto:"},
        {"##5", "http://www."},
        {"##6", "http://"},
        {"##7", "www."},
    };
    // The placeholders hold no letters, so matching them exactly is matching
    // them without regard to case.
    for (const auto &[placeholder, prefix] : kPlaceholders) {
        if (body.contains(QLatin1String(placeholder)))
            body.replace(QLatin1String(placeholder), QLatin1String(prefix));
    }
    return body;
}
} // namespace

int CountUrlChars(const QString &Text)
{
    int count = 0;
    for (const QChar c : Text) {
        if (isUrlChar(c))
            ++count;
    }
    return count;
}

int UrlLength(const QString &Text)
{
    const int n = static_cast<int>(Text.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = Text.at(i);
        if (isUrlChar(c))
            continue;
        if (c == QLatin1Char(' ') || c == QLatin1Char('<') || c == QLatin1Char('>'))
            return i;
        // A dot, hyphen or the like belongs to the address only inside it.
        if (i + 1 < n && isUrlChar(Text.at(i + 1)))
            continue;
        return i;
    }
    return n;
}

QString LinkUrls(const QString &Prefix, const QString &Placeholder, const QString &Html)
{
    if (Prefix.isEmpty())
        return Html;
    // Each search goes on after the link just made, so an address that holds
    // the prefix itself is linked once and never examined again.
    QString out;
    qsizetype from = 0;
    qsizetype pos;
    while ((pos = Html.indexOf(Prefix, from)) >= 0) {
        out.append(QStringView(Html).mid(from, pos - from));
        const qsizetype start = pos + Prefix.size();
        const QString window = Html.mid(start, kWindow);
        const QString address = window.left(UrlLength(window));
        const QString target = Placeholder + address;
        out.append(QLatin1String("<a href=\"") + target + QLatin1String("\">") + target
            + QLatin1String("</a>"));
        from = start + address.size();
    }
    if (from == 0)
        return Html;
    out.append(QStringView(Html).mid(from));
    return out;
}

QString LinkMail(const QString &Html)
{
    QString out;
    qsizetype from = 0;
    qsizetype at;
    while ((at = Html.indexOf(QLatin1Char('@'), from)) >= 0) {
        const QString window = Html.mid(at + 1, kWindow);
        const QString domain = window.left(UrlLength(window));

        // The user part: the characters before the at sign back to the last
        // space, ">", CR or LF within the window. A link made before ends in
        // ">", so the user part never reaches into it.
        const qsizetype windowStart = std::max(from, at - kWindow);
        qsizetype userStart = windowStart;
        for (qsizetype i = at - 1; i >= windowStart; --i) {
            const QChar c = Html.at(i);
            if (c == QLatin1Char(' ') || c == QLatin1Char('>') || c == QLatin1Char('\r')
                || c == QLatin1Char('\n')) {
                userStart = i + 1;
                break;
            }
        }
        const QString user = Html.mid(userStart, at - userStart);
        const QString target = user + QLatin1String("###") + domain;

        out.append(QStringView(Html).mid(from, userStart - from));
        out.append(QLatin1String("<a href=mailto:") + target + QLatin1Char('>') + target
            + QLatin1String("</a>"));
        from = at + 1 + domain.size();
    }
    out.append(QStringView(Html).mid(from));
    out.replace(QLatin1String("###"), QLatin1String("@"));
    return out;
}

QString LinkAddresses(const QString &Body)
{
    QString body = LinkUrls(QStringLiteral("ftp://"), QStringLiteral("##1"), Body);
    body = LinkUrls(QStringLiteral("file:"), QStringLiteral("##2"), body);
    body = LinkMail(body);
    body = LinkUrls(QStringLiteral("http://www."), QStringLiteral("##5"), body);
    body = LinkUrls(QStringLiteral("http://"), QStringLiteral("##6"), body);
    body = LinkUrls(QStringLiteral("www."), QStringLiteral("##7"), body);
    return replacePlaceholders(body);
}

QString ColorToHtml(TColor Color)
{
    const QColor c = ToQColor(Color);
    return QStringLiteral("#%1%2%3")
        .arg(c.red(), 2, 16, QLatin1Char('0'))
        .arg(c.green(), 2, 16, QLatin1Char('0'))
        .arg(c.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

int HtmlFontSize(int points)
{
    return points / 4;
}

QString OpeningTags(const RunFormat &format)
{
    QString tags;
    if (format.bold)
        tags += QLatin1String("<b>");
    if (format.italic)
        tags += QLatin1String("<i>");
    if (format.underline)
        tags += QLatin1String("<u>");
    tags += QLatin1String("<font color=\"") + ColorToHtml(format.color) + QLatin1String("\">");
    tags += QLatin1String("<font face=\"") + format.face + QLatin1String("\">");
    tags += QLatin1String("<font size=\"") + QString::number(HtmlFontSize(format.size))
        + QLatin1String("\">");
    return tags;
}

QString ClosingTags(const RunFormat &format)
{
    QString tags = QStringLiteral("</font></font></font>");
    if (format.underline)
        tags += QLatin1String("</u>");
    if (format.italic)
        tags += QLatin1String("</i>");
    if (format.bold)
        tags += QLatin1String("</b>");
    return tags;
}

QList<TextRun> DocumentRuns(const QTextDocument &document)
{
    QList<TextRun> runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // A paragraph break belongs to the run it ends; before any text it
        // takes the paragraph's own format.
        if (block != document.begin()) {
            if (runs.isEmpty())
                appendRun(runs, QStringLiteral("\r\n"), formatOf(block.charFormat()));
            else
                runs.last().text.append(QLatin1String("\r\n"));
        }
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid())
                appendRun(runs, fragmentText(fragment.text()), formatOf(fragment.charFormat()));
        }
    }
    return runs;
}

namespace {

// The opening and closing tags of the formats met so far.
class TagCache
{
public:
    struct Tags
    {
        QString opening;
        QString closing;
    };
    const Tags &of(const RunFormat &format)
    {
        for (const auto &[known, tags] : known_) {
            if (known == format)
                return tags;
        }
        if (known_.size() >= kMostFormats) {
            other_ = {OpeningTags(format), ClosingTags(format)};
            return other_;
        }
        known_.push_back({format, {OpeningTags(format), ClosingTags(format)}});
        return known_.back().second;
    }

private:
    // Beyond this many formats a run's tags are made for it alone.
    static constexpr size_t kMostFormats = 64;
    std::vector<std::pair<RunFormat, Tags>> known_;
    Tags other_;
};

// The body of RUNS in pieces, each handed to SINK as it is made: the caption
// shows the progress, and Esc stops the scan, the rest of the text following
// without tags.
void writeBody(const QList<TextRun> &runs, const ConvertHooks &hooks,
    const std::function<void(QStringView)> &sink)
{
    qsizetype length = 0;
    qsizetype breaks = 0;
    for (const TextRun &run : runs) {
        length += run.text.size();
        breaks += run.text.count(QLatin1Char('\n'));
    }
    // The scan counts the line and the "x" it appends behind the text.
    const qsizetype scanned = length + 3;
    const bool manyLines = breaks + 2 >= 10;

    // The caption changes with the percentage only, and a document has few
    // formats: each format's tags are made once.
    qsizetype lastPercent = -1;
    TagCache tags;
    qsizetype before = 0;
    for (qsizetype i = 0; i < runs.size(); ++i) {
        if (hooks.escapePressed && hooks.escapePressed()) {
            for (qsizetype j = i; j < runs.size(); ++j)
                sink(runs.at(j).text);
            break;
        }
        if (hooks.caption) {
            const qsizetype percent = manyLines ? before * 100 / scanned : -2;
            if (percent != lastPercent) {
                hooks.caption(manyLines
                        ? QStringLiteral("Markora - Converting %1%... Press Esc to abort")
                              .arg(percent)
                        : fewLinesCaption());
                lastPercent = percent;
            }
        }
        const TextRun &run = runs.at(i);
        const TagCache::Tags &runTags = tags.of(run.format);
        sink(runTags.opening);
        sink(run.text);
        sink(runTags.closing);
        before += run.text.size();
    }
}

// The steps after the body, line by line: every step changes a line by what
// the line holds (an address, a character, spaces never reach over a line
// break), so the page is built in one pass over the body, a few lines at a
// time, rather than by copying the whole text once for every step.
class PageBuilder
{
public:
    PageBuilder(QString &page, const std::optional<QStringList> &tableLines,
        const std::function<bool()> &escapePressed)
        : page_(page)
        , tableLines_(tableLines && tableLines->size() >= 5 ? &*tableLines : nullptr)
        , escapePressed_(escapePressed)
    { }

    void append(QStringView piece)
    {
        // A long piece (the text of a large run) goes in a part at a time.
        while (!piece.isEmpty()) {
            const qsizetype take = std::min(piece.size(), kPagePart);
            const qsizetype lineEnd = piece.left(take).lastIndexOf(u'\n');
            if (lineEnd >= 0)
                linesEnd_ = pending_.size() + lineEnd + 1;
            pending_.append(piece.left(take));
            piece = piece.mid(take);
            if (pending_.size() >= kPagePart)
                flush(false);
        }
    }

    // Puts the complete lines held so far through the steps; with ALL, the
    // rest as well.
    void flush(bool all)
    {
        // A line longer than a part waits for its end; where the last line
        // ended is kept, so that the wait costs no search over what is held.
        const qsizetype cut = all ? pending_.size() : linesEnd_;
        if (cut <= 0)
            return;
        QString part = pending_.left(cut);
        pending_.remove(0, cut);
        linesEnd_ = 0; // what stays holds no line break
        part = LinkAddresses(part);
        if (tableLines_ && !tableStopped_) {
            part = ApplyConversionTable(part, *tableLines_, [this] {
                tableStopped_ = tableStopped_ || (escapePressed_ && escapePressed_());
                return tableStopped_;
            });
        }
        part = NumericReferences(part);
        page_.append(WithCrLf(SpacesToHtml(part)));
    }

private:
    // Characters gathered before they go through the steps.
    static constexpr qsizetype kPagePart = 256 * 1024;

    QString &page_;
    const QStringList *tableLines_;
    std::function<bool()> escapePressed_;
    // Esc during the table step leaves the rest of the text as it is.
    bool tableStopped_ = false;
    QString pending_;
    qsizetype linesEnd_ = 0; // PENDING_ up to here is whole lines
};

} // namespace

QString HtmlBodyFromRuns(const QList<TextRun> &runs, const ConvertHooks &hooks)
{
    qsizetype length = 0;
    for (const TextRun &run : runs)
        length += run.text.size();
    QString body;
    body.reserve(length + runs.size() * 96);
    writeBody(runs, hooks, [&body](QStringView piece) { body.append(piece); });
    return body;
}

QString ApplyConversionTable(
    const QString &Body, const QStringList &TableLines, const std::function<bool()> &escapePressed)
{
    if (TableLines.size() < 5)
        return Body;
    // The replacements stand in the column where the fifth line has " &".
    const qsizetype column = TableLines.at(4).indexOf(QLatin1String(" &"));
    if (escapePressed && escapePressed())
        return Body;
    QList<TableReplacement> table;
    table.reserve(TableLines.size());
    for (const QString &line : TableLines) {
        if (line.isEmpty())
            continue;
        const int width = line.at(0).isHighSurrogate() && line.size() > 1 ? 2 : 1;
        const QString character = line.left(width);
        const QString replacement
            = column >= 0 ? line.mid(column + 1, kTableText) : line.left(kTableText);
        // A line that does not reach the column has nothing to put in place
        // of its character, which then stays.
        if (replacement.isEmpty() || replacement == character)
            continue;
        table.append({character, replacement});
    }
    return ReplaceInOrder(Body, table, escapePressed);
}

QString NumericReferences(const QString &Body)
{
    const auto wide = [](QChar c) { return c.unicode() > 127; };
    if (std::none_of(Body.cbegin(), Body.cend(), wide))
        return Body;
    QString body;
    body.reserve(Body.size() + Body.size() / 8);
    const qsizetype n = Body.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = Body.at(i);
        if (!wide(c)) {
            body.append(c);
            continue;
        }
        char32_t code = c.unicode();
        if (c.isHighSurrogate() && i + 1 < n && Body.at(i + 1).isLowSurrogate())
            code = QChar::surrogateToUcs4(c, Body.at(++i));
        body.append(QLatin1String("&#")).append(QString::number(code)).append(QLatin1Char(';'));
    }
    return body;
}

QString SpacesToHtml(const QString &Body)
{
    QString body = ReplaceAll(Body, u"  ", u"&nbsp;&nbsp;");
    // Upper-case forms of "&nbsp;" in the document count as well.
    body = ReplaceAll(body, u"&nbsp; ", u"&nbsp;&nbsp;", Qt::CaseInsensitive);
    body = ReplaceAll(body, u"\t", u"&nbsp;&nbsp;&nbsp;&nbsp;");
    return ReplaceAll(body, u"\r", u"<br>\r");
}

QString HtmlPage(const QString &Body, const QString &Mode)
{
    QString page;
    if (Mode == QLatin1String("RTF")) {
        page = QLatin1String("<html>\r\n") + Body + QLatin1String("\r\n</html>");
    } else {
        page = QLatin1String("<html>\r\n<font face=\"courier new\" font size=\"2\">\r\n") + Body
            + QLatin1String("\r\n</font>\r\n</html>");
    }
    return WithCrLf(page) + QLatin1String("\r\n");
}

QString HtmlFromRuns(const QList<TextRun> &runs, const QString &Mode,
    const std::optional<QStringList> &TableLines, const ConvertHooks &hooks)
{
    const bool rtf = Mode == QLatin1String("RTF");
    qsizetype length = 0;
    for (const TextRun &run : runs)
        length += run.text.size();
    QString page;
    page.reserve(length + length / 4 + runs.size() * (rtf ? 100 : 0) + 128);
    page.append(rtf ? QLatin1String("<html>\r\n")
                    : QLatin1String("<html>\r\n<font face=\"courier new\" font size=\"2\">\r\n"));
    {
        PageBuilder builder(page, TableLines, hooks.escapePressed);
        if (rtf) {
            writeBody(runs, hooks, [&builder](QStringView piece) { builder.append(piece); });
        } else {
            if (hooks.caption)
                hooks.caption(QStringLiteral("Markora - Converting... Press Esc to abort "));
            for (const TextRun &run : runs)
                builder.append(run.text);
        }
        builder.flush(true);
    }

    const QString table = QLatin1String(kConversionTableName);
    if (!TableLines) {
        if (hooks.notice)
            hooks.notice(QStringLiteral("The file '%1' is missing.\r"
                                        "All special HTML characters will not be converted.")
                             .arg(table));
    } else if (TableLines->size() < 5) {
        if (hooks.notice)
            hooks.notice(QStringLiteral("The file '%1' is not a valid conversion table.\r"
                                        "All special HTML characters will not be converted.")
                             .arg(table));
    }

    page.append(
        rtf ? QLatin1String("\r\n</html>\r\n") : QLatin1String("\r\n</font>\r\n</html>\r\n"));
    return page;
}

std::optional<QStringList> ReadConversionTable()
{
    const QString fileName = ProgramFile(QLatin1String(kConversionTableName));
    if (!QFileInfo(fileName).isFile())
        return std::nullopt;
    QString text;
    QString error;
    if (!ReadTextFile(fileName, text, error))
        return std::nullopt;
    QStringList lines = WithLf(text).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool ConvertToHtml(const QString &SourceFile, const QString &Mode, const QString &OutputFile,
    const ConvertHooks &hooks, QString &error, QString *page)
{
    QFile file(SourceFile);
    if (QFileInfo(SourceFile).isDir() || !file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Cannot open file \"%1\". %2")
                    .arg(SourceFile,
                        QFileInfo(SourceFile).isDir() ? QStringLiteral("It is a folder.")
                                                      : file.errorString());
        return false;
    }
    // The file's bytes and the document read from them are let go before
    // the page is built.
    QList<TextRun> runs;
    {
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            error
                = QStringLiteral("Cannot read file \"%1\". %2").arg(SourceFile, file.errorString());
            return false;
        }
        file.close();
        if (LooksLikeRtf(bytes)) {
            QTextDocument document;
            QTextCursor cursor(&document);
            InsertRtf(cursor, bytes);
            runs = DocumentRuns(document);
        } else {
            appendRun(runs, WithCrLf(DecodeText(bytes)), RunFormat());
        }
    }

    QString html = HtmlFromRuns(runs, Mode, ReadConversionTable(), hooks);
    runs.clear();
    if (!WriteTextFile(OutputFile, html, error))
        return false;
    if (page)
        *page = std::move(html);
    return true;
}
