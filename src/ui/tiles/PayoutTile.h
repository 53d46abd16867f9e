#pragma once

#include "data/models/Payout.h"
#include "ui/tiles/RecordRow.h"

#include <QRgb>

#include <functional>
#include <optional>

namespace vorimo {

class ViewRef;

// A merry-go-round payout in a list. A planned one shows its place in the queue in an indigo
// circle ("•" without one), its planned day, fee and notes; one made shows its round in a gold
// circle (empty without one), its month, day and fee, never its notes. The amount at the end.
// A reader hears a planned payout's place in words.
class PayoutTile final : public RecordRow {
    Q_OBJECT

public:
    using MoneyText = std::function<QString(double)>;

    PayoutTile(const ViewRef& ref, const Payout& payout, std::optional<qint64> position = std::nullopt,
               std::function<void()> onTap = {}, QWidget* parent = nullptr);

    // The circle's text, its fill colour (shown at 16 %) and the text's colour.
    static QString markOf(const Payout& payout, std::optional<qint64> position);
    static QRgb markColorOf(const Payout& payout);
    static QRgb markInkOf(const Payout& payout);
    static QString subtitleOf(const Payout& payout, const MoneyText& money);
    // What a reader hears of the row: the name, a planned payout's place in the queue ("2nd in
    // the rotation": the circle's figure alone says nothing), and the amount.
    static QString spokenName(const Payout& payout, std::optional<qint64> position, const QString& figure);

    QString markText() const { return m_mark; }

private:
    QString m_mark;
};

} // namespace vorimo
