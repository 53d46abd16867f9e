#pragma once

#include <QAccessibleWidget>

namespace vorimo {

class ModalHost;

// The layer of sheets and dialogs: only its top overlay's content is in reach; those below it
// wait, each holding the one above it in place of its content.
class AccessibleModalHost final : public QAccessibleWidget {
public:
    explicit AccessibleModalHost(ModalHost* host);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    QAccessibleInterface* top() const;
};

} // namespace vorimo
