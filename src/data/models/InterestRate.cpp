#include "data/models/InterestRate.h"

#include "data/util/JsonRead.h"
#include "data/util/Money.h"

#include <QLocale>

namespace vorimo {

InterestRate InterestRate::fromJson(const Json& object) {
    const JsonRead r(object);
    return InterestRate{
        .id = r.integer("id"),
        .rate = r.number("rate"),
        .isReducing = r.flag("isReducing"),
        .isActive = r.flag("isActive", true),
        .customName = r.strOrNull("name"),
    };
}

Json InterestRate::toJson() const {
    Json out = Json::object();
    out["id"] = id;
    out["rate"] = rate;
    out["isReducing"] = isReducing;
    out["isActive"] = isActive;
    return out;
}

QString InterestRate::name() const {
    return customName.value_or(describe(rate, isReducing));
}

QString InterestRate::describe(double rate, bool isReducing) {
    return percent(rate) +
           (isReducing ? QStringLiteral(" Reducing Balance") : QStringLiteral(" Initial / Penalty"));
}

QString InterestRate::percent(double rate) {
    // Whole hundredths of a percent of the rate as written in decimals, so 0.0725 shows 7.25 and
    // not 7.249999, and 0.07125 shows 7.13 where 0.07125 * 10000 is 712.4999... in binary.
    // Adding 0.0 turns a rate that rounds to -0 into 0, which is never written "-0".
    const double hundredths = amounts::decimalUnits(rate, 4) / 100.0 + 0.0;
    return QString::number(hundredths, 'f', QLocale::FloatingPointShortest) + QLatin1Char('%');
}

} // namespace vorimo
