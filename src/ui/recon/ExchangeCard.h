#pragma once

#include <QWidget>

namespace vorimo {

class Button;

// The recon screen's card for exchange files: its title, what the files are for, and the
// buttons "Export" and "Import" side by side.
class ExchangeCard final : public QWidget {
    Q_OBJECT

public:
    static inline const QString kText = QStringLiteral(
        "Export this chama to import in the core (Data Exchange) or the web portal (Settings > "
        "Data exchange), or bring in a file from them.");

    explicit ExchangeCard(QWidget* parent = nullptr);

    // Off while other work runs; the button that holds the focus (the one pressed) shows itself
    // busy instead, and keeps the focus until its work ends.
    void setActionsEnabled(bool enabled);
    Button* exportButton() const { return m_export; }
    Button* importButton() const { return m_import; }

signals:
    void exportRequested();
    void importRequested();

private:
    Button* m_export = nullptr;
    Button* m_import = nullptr;
};

} // namespace vorimo
