// SPDX-License-Identifier: GPL-3.0-or-later
#include "reportpdf.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPdfWriter>
#include <QTextDocument>

namespace diagnostics {

namespace {
constexpr double kMarginMm = 15;
}

// Prints into memory, not to a file: the caller gets the finished PDF's bytes.
QByteArray reportPdf(const QByteArray &html)
{
    QTextDocument document;
    // Has to come before the title is read below, since Qt takes that from the HTML's title
    // element.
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
    // Read outside the inner block, after the writer's destructor has run.
    return pdf.data();
}

} // namespace diagnostics
