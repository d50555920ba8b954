// Printing the program and the protocol into PDF files, read back with pdftotext.
#include "app/druck.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>

#include "app/programmfaerbung.h"
#include "app/qttext.h"
#include "sitzung/sitzung.h"

namespace lumor {
namespace {

// A PDF printer writing into a temporary folder, and the text pdftotext reads from the file.
class PdfFile {
  public:
    // The page size and resolution set printer().height(), from which the protocol test works out
    // where the pages break.
    PdfFile() : printer_(QPrinter::HighResolution) {
        printer_.setOutputFormat(QPrinter::PdfFormat);
        printer_.setPageSize(QPageSize(QPageSize::A4));
        // The PDF goes into the temporary folder, so every PdfFile writes its own file.
        printer_.setOutputFileName(dir_.filePath(QStringLiteral("druck.pdf")));
    }
    QPrinter& printer() { return printer_; }
    // Only pdftotext is looked for; the tests skip themselves when it is absent rather than fail.
    static bool canRead() { return !QStandardPaths::findExecutable("pdftotext").isEmpty(); }
    // The text of the pages, each page ended by a form feed.
    QString text() {
        QProcess process;
        // "-layout" keeps each printed line on one text line with its spacing, which the "\s+"
        // patterns rely on; "-" sends the text to standard output.
        process.start(QStringLiteral("pdftotext"),
                      {QStringLiteral("-layout"), printer_.outputFileName(), QStringLiteral("-")});
        // The whole output is read only after the process ends, waiting up to 30 seconds.
        EXPECT_TRUE(process.waitForFinished(30000));
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // The first page as a picture, from pdftoppm; a null image when that is missing.
    QImage firstPage() {
        const QString base = dir_.filePath(QStringLiteral("seite"));
        QProcess process;
        // The first page only, at 60 dpi, and "-singlefile" names the picture base + ".png" with
        // no page number, which is the name read back below.
        process.start(
            QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-f"), QStringLiteral("1"),
             QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-png"),
             QStringLiteral("-singlefile"), printer_.outputFileName(), base});
        // The result is not checked: when pdftoppm is absent or fails, no ".png" exists and QImage
        // gives a null image.
        process.waitForFinished(30000);
        return QImage(base + QStringLiteral(".png"));
    }

  private:
    // Declared before printer_, so the folder exists when the constructor names the output file,
    // and is removed together with the PDF when the PdfFile goes.
    QTemporaryDir dir_;
    QPrinter printer_;
};

int pagesOf(const QString& text) {
    // pdftotext ends every page with a form feed, so their count is the page count.
    return static_cast<int>(text.count(QLatin1Char('\f')));
}

bool matches(const QString& text, const QString& pattern) {
    // MultilineOption lets "^" and "$" match at every line of the extracted text, not only at its
    // ends.
    return QRegularExpression(pattern, QRegularExpression::MultilineOption).match(text).hasMatch();
}

const char* const kProgram =
    "! Druckprobe\n"
    "var tier\n"
    "merke tier = \"Hund\"\n"
    "markiere oben\n"
    "zeige tier\n"
    "nullspringe oben";

struct ProgramFixture {
    // A fixed seed keeps each run of the session alike.
    Session session{LUMOR_PROGRAM_FOLDER "/", Random(7)};
    QStringList lines = QString::fromLatin1(kProgram).split(QLatin1Char('\n'));

    ProgramFixture() {
        // An empty optional means the model loaded without error.
        EXPECT_FALSE(session.loadModel("modelle/modell1.txt").has_value());
        session.setProgramText(fromQt(lines));
        EXPECT_TRUE(session.translator().errors().empty()) << session.translator().mainPanel();
        Settings& s = session.settings;
        // All optional parts are off here, so each test turns on only what it checks.
        s.printProgramLineNumbers = s.printCommandLineNumbers = false;
        s.printMatrixContents = s.printVariables = s.printLabels = false;
    }
    QString print() {
        PdfFile pdf;
        // Each call prints into a fresh PdfFile, so later prints never read an earlier file.
        EXPECT_TRUE(printProgram(pdf.printer(), session, lines, "programme/druckprobe.txt"));
        return pdf.text();
    }
};

TEST(PrintProgram, PrintsTheLinesUnderTheHeading) {
    if (!PdfFile::canRead()) GTEST_SKIP() << "pdftotext is missing";
    ProgramFixture f;
    const QString text = f.print();
    // The heading shows the file name without its folder, then the date and the time.
    EXPECT_TRUE(
        matches(text, "^\\s*druckprobe\\.txt \\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d"))
        << text.toStdString();
    // Each source line must stand alone on a line of its own, only blanks around it.
    for (const QString& line : f.lines)
        EXPECT_TRUE(matches(text, "^\\s*" + QRegularExpression::escape(line) + "\\s*$"))
            << line.toStdString() << "\n"
            << text.toStdString();
    // With the tables off, no variable table appears and the program fits one page.
    EXPECT_FALSE(text.contains("Variable"));
    EXPECT_EQ(pagesOf(text), 1);
}

// The printout carries the editor's colours: the command words in their blue, the comment in
// its green.
TEST(PrintProgram, LinesKeepTheEditorsColours) {
    if (!PdfFile::canRead()) GTEST_SKIP() << "poppler-utils are missing";
    ProgramFixture f;
    PdfFile pdf;
    // The same fixture, but printed into a PdfFile kept here so its first page can be rendered.
    ASSERT_TRUE(printProgram(pdf.printer(), f.session, f.lines, "programme/druckprobe.txt"));
    const QImage page = pdf.firstPage();
    ASSERT_FALSE(page.isNull());
    // Pixels whose strongest channel is the colour's: thin letters blend into the paper, but
    // keep their hue.
    auto pixelsOfHue = [&](int channel) {
        int count = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QColor c = page.pixelColor(x, y);
                const int rgb[] = {c.red(), c.green(), c.blue()};
                // (channel + 1) % 3 and (channel + 2) % 3 are the two other channels.
                const int other = std::max(rgb[(channel + 1) % 3], rgb[(channel + 2) % 3]);
                if (rgb[channel] - other > 40) ++count;
            }
        return count;
    };
    // These fix the colours the hue count assumes; if the editor's colours change, the test stops
    // here instead of counting the wrong hue.
    ASSERT_EQ(formatOf(SpanKind::CommandWord).foreground().color(), QColor(0, 0, 160));
    ASSERT_EQ(formatOf(SpanKind::Comment).foreground().color(), QColor(0, 120, 0));
    EXPECT_GT(pixelsOfHue(2), 10) << "blue command words";
    EXPECT_GT(pixelsOfHue(1), 10) << "a green comment";
}

TEST(PrintProgram, ProgramAndCommandLineNumbersWhenAsked) {
    if (!PdfFile::canRead()) GTEST_SKIP() << "pdftotext is missing";
    ProgramFixture f;
    f.session.settings.printProgramLineNumbers = true;
    QString text = f.print();
    // Program line numbers count every source line, 1 to 6.
    EXPECT_TRUE(matches(text, "^\\s*1\\s+! Druckprobe")) << text.toStdString();
    EXPECT_TRUE(matches(text, "^\\s*6\\s+nullspringe oben")) << text.toStdString();

    // Command line numbers: the first machine line of each line, blank for lines that make none.
    f.session.settings.printCommandLineNumbers = true;
    text = f.print();
    const struct {
        const char* pattern;
    } expected[] = {{"^\\s*1\\s+! Druckprobe"},    {"^\\s*2\\s+var tier"},
                    {"^\\s*3\\s+1\\s+merke tier"}, {"^\\s*4\\s+markiere oben"},
                    {"^\\s*5\\s+2\\s+zeige tier"}, {"^\\s*6\\s+3\\s+nullspringe oben"}};
    for (const auto& e : expected)
        EXPECT_TRUE(matches(text, e.pattern)) << e.pattern << "\n" << text.toStdString();

    // Without program numbers, the command number alone stands before its line, and lines that
    // make none begin with their text.
    f.session.settings.printProgramLineNumbers = false;
    text = f.print();
    EXPECT_TRUE(matches(text, "^\\s*2\\s+zeige tier")) << text.toStdString();
    EXPECT_TRUE(matches(text, "^\\s*var tier")) << text.toStdString();
}

TEST(PrintProgram, TablesAndDirectoriesWhenAsked) {
    if (!PdfFile::canRead()) GTEST_SKIP() << "pdftotext is missing";
    ProgramFixture f;
    f.session.settings.printVariables = true;
    f.session.settings.printLabels = true;
    QString text = f.print();
    // Both the title row and the row for "tier" begin with "Variable".
    EXPECT_TRUE(matches(text, "^\\s*Variable\\s+Adresse")) << text.toStdString();
    EXPECT_TRUE(matches(text, "^\\s*Variable\\s+tier")) << text.toStdString();
    EXPECT_TRUE(matches(text, "^\\s*Sprungmarke\\s+Befehlszeile")) << text.toStdString();
    EXPECT_TRUE(matches(text, "^\\s*oben\\s+2\\s*$")) << text.toStdString();
    // The machine table, with its "Folgezeile" column, stays off while only the two directories
    // are asked for.
    EXPECT_FALSE(text.contains("Folgezeile"));

    f.session.settings.printVariables = f.session.settings.printLabels = false;
    f.session.settings.printMatrixContents = true;
    text = f.print();
    // Each column title of the machine table must appear.
    for (const char* title : {"Zeile", "Folgezeile", "Befehl", "Parameter 1", "Parameter 2"})
        EXPECT_TRUE(text.contains(title)) << title;
    // Three machine lines and the address after the last one, each numbered.
    EXPECT_TRUE(matches(text, "^\\s*4\\s+Zeile")) << text.toStdString();
    EXPECT_FALSE(matches(text, "^\\s*5\\s+Zeile")) << text.toStdString();
}

TEST(PrintProgram, NarrowCodesPrintAsColumns) {
    if (!PdfFile::canRead()) GTEST_SKIP() << "pdftotext is missing";
    ProgramFixture f;
    // Alphabet "01" and size 16 make each code 16 characters long; the program is translated again
    // because the codes depend on these parameters.
    f.session.params.displayAlphabet = "01";
    f.session.params.matrixSize = 16;
    f.session.settings.printVariables = true;
    f.session.translate();
    const QString text = f.print();
    const QString code =
        toQt(vectorToDisplay(f.session.translator().variables().codeOf("tier"), 16, "01"));
    // The code stands on the same line as its variable name, after blanks.
    EXPECT_TRUE(matches(text, "^\\s*tier\\s+" + code + "\\s*$")) << text.toStdString();
}

TEST(PrintProtocol, HeadingThenTheLinesOnAsManyPagesAsTheHeightAllows) {
    if (!PdfFile::canRead()) GTEST_SKIP() << "pdftotext is missing";
    QStringList lines;
    // 300 numbered lines, enough to fill several pages.
    for (int i = 1; i <= 300; ++i)
        lines << QStringLiteral(">zeige (100.00%) [Befehlszeile: %1]").arg(i);
    PdfFile pdf;
    // The name uses "\" between folders; the heading must still show only "prog1.txt".
    ASSERT_TRUE(printProtocol(pdf.printer(), lines, "programme\\prog1.txt"));
    const QString text = pdf.text();
    EXPECT_TRUE(matches(text, "^\\s*prog1\\.txt \\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d"))
        << text.left(400).toStdString();
    // Every line once, in order.
    qsizetype at = 0;
    for (const QString& line : lines) {
        // Searching from the end of the previous match proves the order; the line feed makes the
        // line end right there.
        const qsizetype found = text.indexOf(line + QLatin1Char('\n'), at);
        ASSERT_GE(found, at) << line.toStdString();
        // The next search starts past this line, so each line is found only once.
        at = found + line.size();
    }
    // The pages the layout gives: lines from round(H/20), heading two lines above the first,
    // one line every round(H/80), none starting below H - round(2 H / 29.7).
    const double h = pdf.printer().height();
    // For a height of 14033 pixels: top 702, step 175, last 14033 - 945 = 13088, so 69 lines fit
    // the first page and 71 each later one, making 5 pages for 300 lines.
    const long top = std::lround(std::nearbyint(h / 20));
    const long step = std::lround(std::nearbyint(h / 80));
    const long last = pdf.printer().height() - std::lround(std::nearbyint(2 * h / 29.7));
    int pages = 1;
    // The first page's lines start two steps lower, below the heading.
    long y = top + 2 * step;
    for (int i = 0; i < lines.size(); ++i) {
        // A line that would start below the last position begins a new page at the top.
        if (y > last) {
            ++pages;
            y = top;
        }
        y += step;
    }
    // More than three pages, so the later-page rule is exercised more than once.
    EXPECT_GT(pages, 3);
    EXPECT_EQ(pagesOf(text), pages);
}

TEST(PrintProtocol, LinesWiderThanThePageGoOnBelow) {
    if (!PdfFile::canRead()) GTEST_SKIP() << "pdftotext is missing";
    // 300 characters, more than one printed line holds.
    const QString wide = QString(150, QLatin1Char('a')) + QString(150, QLatin1Char('b'));
    PdfFile pdf;
    ASSERT_TRUE(printProtocol(pdf.printer(), {wide, QStringLiteral("ende")}, "p.txt"));
    QString text = pdf.text();
    // Removing all white space joins the pieces carried onto the following lines, so the whole
    // line must read on unbroken, followed by the next line.
    text.remove(QRegularExpression("\\s"));
    EXPECT_TRUE(text.contains(wide + "ende")) << text.toStdString();
}

TEST(PrintFont, CourierNewOrTheSystemsFixedPitchFont) {
    // Whatever family is found, it must be fixed-pitch and keep the 9-point size asked for.
    const QFont font = courierNew(9);
    EXPECT_TRUE(QFontInfo(font).fixedPitch()) << font.family().toStdString();
    EXPECT_EQ(font.pointSizeF(), 9);
}

}  // namespace
}  // namespace lumor
