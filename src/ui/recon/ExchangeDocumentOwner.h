#pragma once

#include "data/exchange/BackgroundExchange.h"

#include <memory>

namespace vorimo {

// Holds an imported exchange file's document for the span of one import and lets it go, on a
// pool thread (BackgroundExchange::release), on every way out: the end, a failure, the import's
// frame destroyed. A whole group's tree takes long enough to free that the window would stall.
// Move-only: one owner lets a document go once.
class ExchangeDocumentOwner final {
public:
    ExchangeDocumentOwner() = default;
    explicit ExchangeDocumentOwner(BackgroundExchange::Document document)
        : m_document(std::move(document)) {}
    ~ExchangeDocumentOwner() { reset(); }
    ExchangeDocumentOwner(ExchangeDocumentOwner&& other) noexcept = default;
    ExchangeDocumentOwner& operator=(ExchangeDocumentOwner&& other) noexcept {
        if (this != &other) {
            reset();
            m_document = std::move(other.m_document);
        }
        return *this;
    }
    ExchangeDocumentOwner(const ExchangeDocumentOwner&) = delete;
    ExchangeDocumentOwner& operator=(const ExchangeDocumentOwner&) = delete;

    // The document, shared read-only with the steps that work on it; null when none is held.
    const BackgroundExchange::Document& get() const { return m_document; }
    explicit operator bool() const { return bool(m_document); }

    // Lets the document go now; holds nothing after.
    void reset() {
        if (m_document)
            BackgroundExchange::release(std::move(m_document));
        m_document.reset();
    }

private:
    BackgroundExchange::Document m_document;
};

} // namespace vorimo
