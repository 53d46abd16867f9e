#pragma once

#include <QWidget>

namespace vorimo {

class Spinner;

// The spinner of pull-to-refresh: a small raised disc holding a turning arc (stroke 2.5).
class RefreshIndicator final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kEdge = 40;

    explicit RefreshIndicator(QWidget* parent = nullptr);

    Spinner* spinner() const { return m_spinner; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Spinner* m_spinner = nullptr;
};

} // namespace vorimo
