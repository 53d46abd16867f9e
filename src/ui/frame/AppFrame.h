#pragma once

#include <QWidget>

class QStackedWidget;

namespace vorimo {

class ModalHost;
class ToastHost;

// The window frame of the program (and of the screen tests): the page area, the modal host of
// sheets and dialogs above it, and the toast layer above both. Each layer fills the frame.
class AppFrame final : public QWidget {
    Q_OBJECT

public:
    explicit AppFrame(QWidget* parent = nullptr);

    // The frame that holds `context`, or the program's frame when it is outside any.
    static AppFrame* of(const QWidget* context);

    // The page area: one page shown at a time; the router decides which.
    QStackedWidget* pages() const { return m_pages; }
    // Adds `page` to the page area when it is not in it yet, and shows it.
    void setPage(QWidget* page);
    QWidget* currentPage() const;

    ModalHost* modalHost() const { return m_modals; }
    ToastHost* toastHost() const { return m_toasts; }

    QSize sizeHint() const override { return {420, 860}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QStackedWidget* m_pages;
    ModalHost* m_modals;
    ToastHost* m_toasts;
};

} // namespace vorimo
