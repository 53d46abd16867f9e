#pragma once

#include "data/models/Lookups.h"

#include <QList>
#include <QWidget>

namespace vorimo {

class ListRow;
class SheetFrame;

// "Request payment from": one row per member of the pick lists, in their order (avatar, name
// and phone). Choosing a row, by click, Enter or Space, closes the sheet with that member.
class MemberPickerSheet final : public QWidget {
    Q_OBJECT

public:
    explicit MemberPickerSheet(const QList<MemberOption>& members, QWidget* parent = nullptr);

    SheetFrame* frame() const { return m_frame; }
    QList<ListRow*> rows() const { return m_rows; }

private:
    SheetFrame* m_frame = nullptr;
    QList<ListRow*> m_rows;
};

} // namespace vorimo
