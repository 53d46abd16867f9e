#pragma once

#include <QString>
#include <QStringList>

#include <utility>

namespace vorimo {

// The comparison of one record kind between this device ("here") and another copy ("there").
struct ReconSection {
    QString title; // the kind's label
    int hereCount = 0;
    int thereCount = 0;
    int inBoth = 0;
    QStringList onlyHere;     // descriptions of stored records the document lacks
    QStringList onlyThere;    // descriptions of the document's records the store lacks
    QStringList furtherHere;  // stored records that rank higher than the document's
    QStringList furtherThere; // the document's records that rank higher than the store's
    QStringList different;    // equal rank, still different: description, " — ", difference

    explicit ReconSection(QString title = {})
        : title(std::move(title)) {}

    // Nothing listed (the counts do not matter).
    bool atPar() const;
};

} // namespace vorimo
