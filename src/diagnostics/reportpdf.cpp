// SPDX-License-Identifier: GPL-3.0-or-later
#include "reportpdf.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QPdfWriter>
#include <QRawFont>
#include <QRegularExpression>
#include <QSet>
#include <QTextDocument>
#include <utility>

namespace diagnostics {

namespace {

constexpr double kMarginMm = 15;

// The CJK radicals, which a CJK font may draw with the glyph of their ideograph.
bool isRadical(char32_t c)
{
    return c >= 0x2E80 && c <= 0x2FDF;
}

// Qt's PDF names each glyph in the text layer by the lowest code point the font maps to it. The
// CJK fonts draw a radical and its ideograph (⽔ and 水) with one glyph, so that copied or searched
// text would hold the radical where the page shows the ideograph. The report holds no radicals:
// each in the text layer goes back to the report's character that has its glyph. A code point of
// the CMap is four hex digits, and so is its replacement: no offset in the file moves.
void restoreIdeographs(QByteArray &pdf, const QString &text)
{
    const QRawFont font =
        QRawFont::fromFont(QFont(QStringLiteral("sans-serif")), QFontDatabase::SimplifiedChinese);
    const auto glyphOf = [&font](char32_t c) {
        const QList<quint32> glyphs = font.glyphIndexesForString(QString::fromUcs4(&c, 1));
        return glyphs.isEmpty() ? 0U : glyphs.first();
    };
    QSet<char32_t> shown;
    for (const char32_t c : text.toUcs4())
        if (c > 0x2E7F && !isRadical(c) && c <= 0xFFFF)
            shown.insert(c);
    const auto ideographOf = [&](char32_t radical) -> char32_t {
        const quint32 glyph = glyphOf(radical);
        if (glyph == 0)
            return radical;
        for (const char32_t c : std::as_const(shown))
            if (glyphOf(c) == glyph)
                return c;
        return radical;
    };

    static const QRegularExpression map(QStringLiteral("beginbfrange\\n(.*?)endbfrange"),
                                        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression code(QStringLiteral("<([0-9A-F]{4})>"));
    const QString latin = QString::fromLatin1(pdf);
    for (auto block = map.globalMatch(latin); block.hasNext();) {
        const QRegularExpressionMatch b = block.next();
        // Each line maps a range of glyphs, its first two codes, to the code points after them.
        qsizetype lineStart = b.capturedStart(1);
        for (const QString &line : b.captured(1).split(QLatin1Char('\n'))) {
            int index = 0;
            for (auto c = code.globalMatch(line); c.hasNext(); ++index) {
                const QRegularExpressionMatch m = c.next();
                const auto point = char32_t(m.captured(1).toUInt(nullptr, 16));
                if (index < 2 || !isRadical(point))
                    continue;
                const QByteArray ideograph = QByteArray::number(uint(ideographOf(point)), 16)
                                                 .toUpper()
                                                 .rightJustified(4, '0');
                pdf.replace(lineStart + m.capturedStart(1), 4, ideograph);
            }
            lineStart += line.size() + 1;
        }
    }
}

} // namespace

QByteArray reportPdf(const QByteArray &html)
{
    QTextDocument document;
    // Ligatures would put "ﬁ" into the text layer for "fi".
    QFont font = document.defaultFont();
    font.setStyleStrategy(QFont::PreferNoShaping);
    document.setDefaultFont(font);
    document.setHtml(QString::fromUtf8(html));
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        // The document is whole once the writer is gone.
        QPdfWriter writer(&pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                              QPageLayout::Millimeter);
        writer.setTitle(document.metaInformation(QTextDocument::DocumentTitle));
        writer.setCreator(QCoreApplication::applicationName());
        document.print(&writer);
    }
    QByteArray bytes = pdf.data();
    restoreIdeographs(bytes, document.toPlainText());
    return bytes;
}

} // namespace diagnostics
