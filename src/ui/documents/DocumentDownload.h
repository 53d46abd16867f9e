#pragma once

#include "data/repository/ChamaRepository.h"
#include "data/util/SharedResult.h"

#include <memory>

namespace vorimo {

// The viewer's one download of its document's file: the content area and every share await this
// one result, so the file is fetched once for the life of the viewer.
using DocumentDownload = std::shared_ptr<SharedResult<DocumentFile>>;

// Starts the download of document `id`, through the member's own path when `mine`. No repository
// (signed out) fails it with "You are signed out.".
DocumentDownload startDocumentDownload(std::shared_ptr<ChamaRepository> repository, qint64 id, bool mine);

} // namespace vorimo
