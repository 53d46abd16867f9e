#pragma once

#include <QString>

#include <string>

namespace vorimo {

// The one text form of a floating-point number, wherever a number becomes text (lenient reads,
// record typing, stored values, form fields, exchange files): the shortest decimal that reads back
// to the same value, with ".0" after a whole value. Fixed notation from 1e-6 up to 1e21, so
// amounts, counts and phone-like numbers never take an exponent (100000.0 is "100000.0", 0.0001
// is "0.0001"); beyond that range an exponent with its sign ("2.5e-7", "1e+21"). NaN, Infinity
// and -Infinity are written as those words.
class NumberText final {
public:
    static QString of(double value);
    // The same text appended as UTF-8 (it is ASCII).
    static void append(std::string& out, double value);
};

} // namespace vorimo
