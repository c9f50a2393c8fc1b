/*
 * Maps each form field to its control's name through a table indexed by the enum value.
 */
#include "form.h"

#include <array>

QString controlName(Field field)
{
    // Must keep the order of Field; an entry left out shifts the names after it and leaves a null
    // at the end.
    static const std::array<const char *, kFieldCount> names = {
        "txtStationID",   "txtFunID",       "txtStartID",     "txtDataLength",  "txtTimerSet",
        "txtValue(0)",    "txtValue(1)",    "txtValue(2)",    "txtValue(3)",    "txtsetValue(0)",
        "txtsetValue(1)", "txtsetValue(2)", "txtsetValue(3)", "txtsetValue(4)", "txtsetValue(5)",
        "txtsetValue(6)", "txtSetID(0)",    "txtSetID(1)",    "txtRL",          "txtRA",
        "TXTRH",          "txtRB",          "txtCommand",     "txtState",       "lblCounter",
        "lblErrCounter",
    };
    return QString::fromLatin1(names[std::size_t(field)]);
}
