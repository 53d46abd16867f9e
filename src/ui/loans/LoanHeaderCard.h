#pragma once

#include "data/models/Loan.h"

#include <QString>
#include <QWidget>

#include <functional>

namespace vorimo {

class BrandBacking;
class HeroFigure;
class ReadingStop;
class TextLabel;

// The top of a loan's detail on a diagonal gradient, navy while the loan is on the penalty rate
// and in the brand's colours otherwise, there under a panel of navy: who or what the loan is with its status,
// the balance (the principal once closed) with its rate and due day, and how much of the total payable is
// repaid.
class LoanHeaderCard final : public QWidget {
    Q_OBJECT

public:
    using MoneyText = std::function<QString(double)>;

    LoanHeaderCard(const Loan& loan, const QString& title, const MoneyText& money, QWidget* parent = nullptr);

    // The gradient's three colours, top left to bottom right.
    static QList<QRgb> gradientOf(const Loan& loan);

    QList<QRgb> gradient() const { return m_gradient; }
    HeroFigure* hero() const { return m_hero; }
    // The figure's Tab stop, read as its label, amount and note.
    ReadingStop* heroStop() const { return m_heroStop; }
    TextLabel* titleLabel() const { return m_title; }
    // The navy panel under everything the card shows (transparent on the penalty gradient).
    BrandBacking* panel() const { return m_panel; }
    void setTitle(const QString& title);
    TextLabel* repaidLabel() const { return m_repaid; }
    // The repaid line's Tab stop, read as the line.
    ReadingStop* repaidStop() const { return m_repaidStop; }
    // The share of the total payable the bar shows.
    double repaidFraction() const { return m_fraction; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<QRgb> m_gradient;
    HeroFigure* m_hero = nullptr;
    ReadingStop* m_heroStop = nullptr;
    TextLabel* m_title = nullptr;
    BrandBacking* m_panel = nullptr;
    // The title and the status ("Overdue") as one Tab stop, read "<title>, <status>".
    ReadingStop* m_titleStop = nullptr;
    TextLabel* m_repaid = nullptr;
    ReadingStop* m_repaidStop = nullptr;
    double m_fraction = 0;
    QString m_status;
};

} // namespace vorimo
