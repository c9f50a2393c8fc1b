// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "operations/form.h"

#include <span>
#include <variant>

namespace app {

// The window's layout as data: one row per control, places and sizes in twips relative to the
// containing frame or picture area, exactly as the window was designed, and what each control
// is for. The control names appear here and nowhere else.
enum class ControlKind
{
    Frame,
    Label,
    Field,
    MultiLineField,
    Button,
    List,
    Picture,
    Image,
    Line
};

enum ControlStyle : unsigned
{
    Plain = 0,
    Centred = 1u << 0,
    RedText = 1u << 1,
    Wraps = 1u << 2,
    Bordered = 1u << 4,
    ValueFont = 1u << 5,     // measured values: "宋体" 15 pt
    UnitFont = 1u << 6,      // names and units beside them: "Perpetua Titling MT" 18 pt, light
    BigButtonFont = 1u << 7, // measurement buttons: "宋体" 14.4 pt, bold
    ButtonFace = 1u << 8,    // the system's button-face background
    Notice = 1u << 9,        // red background, highlight-text colour, "宋体" 15 pt
    MakerDetails = 1u << 10, // the text takes the maker's name, telephone and web address
};

// What a button does; the parameter buttons pass their parameter's number.
enum class Action
{
    MeasureOnce,
    StartPolling,
    StopPolling,
    SaveSettings,
    ChangeAddress,
    QueryAddress,
    ReadLowPoint,
    ReadHighPoint,
    Calibrate,
    ReadParameter,
    WriteParameter
};

struct Button
{
    Action action;
    int index = 0;
    bool operator==(const Button &) const = default;
};

// The two lists: ports "COM1" to "COM16", and baud rates.
enum class Choice
{
    Port,
    Rate
};

using Binding = std::variant<std::monostate, operations::Field, Button, Choice, operations::Light>;

struct ControlRow
{
    const char *name;
    ControlKind kind;
    const char *container;        // nullptr: the window's client area
    const char *text;             // caption or initial text; for images the resource path
    int left, top, width, height; // lines: x1, y1, x2, y2
    Binding binding = {};
    unsigned style = Plain;
    const char *toolTip = nullptr;
};

// Rows in creation order: a later row lies over an earlier one where they overlap.
std::span<const ControlRow> controlTable();

// Every twip size is a whole number of pixels at 96 dots per inch.
constexpr int twipsToPixels(int twips)
{
    return (twips + 7) / 15;
}

} // namespace app
