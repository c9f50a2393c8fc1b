// SPDX-License-Identifier: GPL-3.0-or-later
#include "cairoplotter.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <memory>

namespace soil::plot {

namespace {

// Draws a calibration figure into an image in memory and returns it as PNG bytes. png() works out
// one percent range from the samples, wraps it with the cairo context in a Canvas, and passes that
// to the axes, the lines and the legend in turn; what comes later covers what came before. The
// steps share the context's state, so each sets the colour, width and dash it needs. Cairo keeps
// its first error, which is looked at once, after the last drawing call.
constexpr int kWidth = 690;
// The square ends at y 620; the 80 rows below it hold the tick labels, 22 down, and the axis
// title, 52 down.
constexpr int kHeight = 700;
// The plot's square, so that the 1:1 line runs corner to corner.
constexpr double kLeft = 100;
constexpr double kTop = 60;
constexpr double kSide = 560;

// One span in percent for both axes, so that equal readings and references lie on the diagonal.
struct Range
{
    double lowest = 0;
    double highest = 100;
    double step = 10;
};

// Whole tens around the figure's points, within 0 to 100 %, the curve aside: it may run off.
Range rangeOf(const Figure &figure)
{
    // Starting at the wrong ends lets the first sample set both. Without samples the range comes
    // out as 90 to 100, so the span that Canvas divides by is never 0.
    double lowest = 100;
    double highest = 0;
    for (const QPointF &p : figure.samples) {
        lowest = std::min({lowest, p.x(), p.y()});
        highest = std::max({highest, p.x(), p.y()});
    }
    Range range;
    // The margin of 2 keeps a point from sitting on the frame, except at 0 and 100. Samples from
    // 12 to 47 give 10 to 50, and a lowest of 11 gives 0. The cap of 90 leaves room for the span
    // of at least 10 that the next line asks for.
    range.lowest = std::clamp(std::floor((lowest - 2) / 10) * 10, 0.0, 90.0);
    range.highest = std::clamp(std::ceil((highest + 2) / 10) * 10, range.lowest + 10, 100.0);
    range.step = range.highest - range.lowest > 40 ? 10 : 5;
    return range;
}

// Turns percent into pixels and draws on a context it does not own, which must outlive it. The
// methods are const but do change the context: colour and font size stay as last set.
class Canvas
{
public:
    Canvas(cairo_t *cr, const Range &range) : m_cr(cr), m_range(range) {}

    double x(double percent) const
    {
        // Over a range of 10 to 50, 30 percent falls at 100 + 20 / 40 * 560 = 380.
        return kLeft + (percent - m_range.lowest) / (m_range.highest - m_range.lowest) * kSide;
    }
    double y(double percent) const
    {
        // Cairo's y grows downwards, so the share is taken off the bottom edge.
        return kTop + kSide -
               (percent - m_range.lowest) / (m_range.highest - m_range.lowest) * kSide;
    }

    void colour(double r, double g, double b) const { cairo_set_source_rgb(m_cr, r, g, b); }

    // Text with its anchor at (x, y): xAlign 0 left, 0.5 centred, 1 right; baseline at y.
    void text(const QString &words, double atX, double atY, double size, double xAlign,
              double angle = 0) const
    {
        const QByteArray utf8 = words.toUtf8();
        cairo_set_font_size(m_cr, size);
        cairo_text_extents_t extents;
        cairo_text_extents(m_cr, utf8.constData(), &extents);
        cairo_save(m_cr);
        cairo_translate(m_cr, atX, atY);
        cairo_rotate(m_cr, angle);
        // The shift happens after the rotation, so it runs along the text's own direction and
        // xAlign also holds for the upright axis title.
        cairo_move_to(m_cr, -extents.x_advance * xAlign, 0);
        cairo_show_text(m_cr, utf8.constData());
        cairo_restore(m_cr);
    }

    void line(double x0, double y0, double x1, double y1) const
    {
        cairo_move_to(m_cr, x0, y0);
        cairo_line_to(m_cr, x1, y1);
        cairo_stroke(m_cr);
    }

    cairo_t *cr() const { return m_cr; }
    const Range &range() const { return m_range; }

private:
    cairo_t *m_cr;
    Range m_range;
};

void drawAxes(const Canvas &c)
{
    cairo_t *cr = c.cr();
    const Range &r = c.range();
    cairo_set_line_width(cr, 1);
    // The range is a whole number of steps, so the last tick meets the far edge: 10 to 50 by 5
    // makes nine.
    for (double v = r.lowest; v <= r.highest + 1e-9; v += r.step) {
        c.colour(0.88, 0.88, 0.88);
        c.line(c.x(v), kTop, c.x(v), kTop + kSide);
        c.line(kLeft, c.y(v), kLeft + kSide, c.y(v));
        c.colour(0, 0, 0);
        c.line(c.x(v), kTop + kSide, c.x(v), kTop + kSide + 5);
        c.line(kLeft - 5, c.y(v), kLeft, c.y(v));
        c.text(QString::number(v), c.x(v), kTop + kSide + 22, 14, 0.5);
        c.text(QString::number(v), kLeft - 9, c.y(v) + 5, 14, 1);
    }
    // The frame comes after the grid, to cover the pale lines that run along its edges.
    c.colour(0, 0, 0);
    cairo_rectangle(cr, kLeft, kTop, kSide, kSide);
    cairo_stroke(cr);
    c.text(QStringLiteral("Sensor reading (moisture, %)"), kLeft + kSide / 2, kTop + kSide + 52, 16,
           0.5);
    c.text(QStringLiteral("Reference water content (% by volume)"), kLeft - 52, kTop + kSide / 2,
           16, 0.5, -M_PI / 2);
}

void drawLines(const Canvas &c, const Figure &figure)
{
    cairo_t *cr = c.cr();
    const Range &r = c.range();
    // The clip keeps the curve, which may leave the range, inside the square. Without the restore
    // at the end, the legend and title would be clipped too.
    cairo_save(cr);
    cairo_rectangle(cr, kLeft, kTop, kSide, kSide);
    cairo_clip(cr);
    const double dash[] = {8, 6};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 1.5);
    c.colour(0.45, 0.45, 0.45);
    c.line(c.x(r.lowest), c.y(r.lowest), c.x(r.highest), c.y(r.highest));
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_set_line_width(cr, 2.5);
    c.colour(0.12, 0.35, 0.75);
    for (qsizetype i = 0; i < figure.curve.size(); ++i) {
        const QPointF &p = figure.curve[i];
        if (i == 0)
            cairo_move_to(cr, c.x(p.x()), c.y(p.y()));
        else
            cairo_line_to(cr, c.x(p.x()), c.y(p.y()));
    }
    // Stroking also empties the path; otherwise cairo would join the curve's end to the first
    // sample's circle.
    cairo_stroke(cr);
    c.colour(0.85, 0.4, 0.05);
    for (const QPointF &p : figure.samples) {
        cairo_arc(cr, c.x(p.x()), c.y(p.y()), 5.5, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// Repeats the colours, widths and dash of drawLines by hand, so a change there belongs here too.
// Rows are 24 pixels apart, each mark 5 above its text's baseline.
void drawLegend(const Canvas &c)
{
    cairo_t *cr = c.cr();
    const double x = kLeft + 18;
    const double y = kTop + 26;
    c.colour(0.85, 0.4, 0.05);
    cairo_arc(cr, x + 12, y - 5, 5.5, 0, 2 * M_PI);
    cairo_fill(cr);
    c.colour(0.12, 0.35, 0.75);
    cairo_set_line_width(cr, 2.5);
    c.line(x, y + 19, x + 24, y + 19);
    c.colour(0.45, 0.45, 0.45);
    const double dash[] = {8, 6};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 1.5);
    c.line(x, y + 43, x + 24, y + 43);
    cairo_set_dash(cr, nullptr, 0, 0);
    c.colour(0, 0, 0);
    c.text(QStringLiteral("samples"), x + 34, y, 14, 0);
    c.text(QStringLiteral("fitted curve"), x + 34, y + 24, 14, 0);
    c.text(QStringLiteral("1:1 line (reading = reference)"), x + 34, y + 48, 14, 0);
}

// Cairo hands over the PNG in pieces, in order; closure is the QByteArray that png() collects them
// in.
cairo_status_t appendTo(void *closure, const unsigned char *data, unsigned int length)
{
    static_cast<QByteArray *>(closure)->append(reinterpret_cast<const char *>(data),
                                               qsizetype(length));
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

QByteArray CairoPlotter::png(const Figure &figure, QString *why)
{
    const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight), cairo_surface_destroy);
    // Declared after the surface, so it is destroyed before it.
    const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()),
                                                                cairo_destroy);
    // A new RGB24 surface is black, hence the white ground first.
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
    cairo_select_font_face(cr.get(), "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_NORMAL);
    const Canvas canvas(cr.get(), rangeOf(figure));
    drawAxes(canvas);
    drawLines(canvas, figure);
    drawLegend(canvas);
    canvas.colour(0, 0, 0);
    canvas.text(figure.title, kLeft + kSide / 2, kTop - 22, 17, 0.5);
    QByteArray png;
    // Failure to create the surface or context shows up here as well, since cairo then returns an
    // object in an error state, on which drawing does nothing.
    cairo_status_t status = cairo_status(cr.get());
    if (status == CAIRO_STATUS_SUCCESS)
        status = cairo_surface_write_to_png_stream(surface.get(), appendTo, &png);
    if (status != CAIRO_STATUS_SUCCESS) {
        *why = QStringLiteral("the plot is not drawn: %1")
                   .arg(QString::fromUtf8(cairo_status_to_string(status)));
        // Bytes already collected are dropped, so a caller never gets part of a PNG.
        return {};
    }
    return png;
}

} // namespace soil::plot
