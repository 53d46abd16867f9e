#pragma once

#include "data/exchange/ReconSection.h"

#include <QWidget>

class QVBoxLayout;

namespace vorimo {

class IconView;
class ListRow;

// One record kind of a comparison in a card: a check circle (at par) or an alert circle, the
// kind's title and "here N · there N · in both N". A kind that is not at par expands on a tap (or
// Enter) to its lists, each under its heading in capitals: the first 100 lines and "… and N
// more" for the rest. The lines are built on the first expand. A keyboard user reaches each row
// by Tab (one at par as a reading stop), hears its counts and what it opens, and then each list
// as a reading stop.
class ReportSectionCard final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kLinesShown = 100;

    explicit ReportSectionCard(ReconSection section, QWidget* parent = nullptr);

    const ReconSection& section() const { return m_section; }
    bool isExpandable() const { return !m_section.atPar(); }
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    ListRow* header() const { return m_header; }
    // Null until first expanded.
    QWidget* details() const { return m_details; }

    // "here 25 · there 26 · in both 25".
    static QString subtitle(const ReconSection& section);
    // What the lists hold, for the reader: "1 only on this device, 2 different".
    static QString contents(const ReconSection& section);
    // The row's accessible description: whether it is open, what it opens.
    static QString headerDescription(const ReconSection& section, bool expanded);

private:
    void buildDetails();

    ReconSection m_section;
    ListRow* m_header = nullptr;
    IconView* m_chevron = nullptr;
    QWidget* m_details = nullptr;
    QVBoxLayout* m_column = nullptr;
    bool m_expanded = false;
};

} // namespace vorimo
