#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <optional>

class QMenu;
class QWidget;

namespace vorimo {

// Pops up the status menu of a register row under its status control and returns at once (no
// exec()). The menu, "Mark attendance", is a child of `owner` and deletes itself when it closes:
// one item per status in menu order, each its word in bold and in the status's colour after its
// dot. Choosing one, by pointer or keys, calls `chosen` (in `owner`'s lifetime) with the word.
// Each item takes the focus and is a menu item to screen readers, named by its word and, for a
// status the group fines, the fine of `fines` ("Absent, fined KES 200"). It opens with the focus on
// the row's `current` status, in any case, or on the first ("Present") when the row has none of
// the four: the keys act at once, Return marks what the reader has just said.
QMenu* popUpAttendanceMenu(QWidget* owner, const QWidget* control, const QHash<QString, QString>& fines,
                           const std::optional<QString>& current, std::function<void(const QString&)> chosen);

} // namespace vorimo
