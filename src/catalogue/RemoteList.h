// Limits of the remote picture list request (tests lower them). The
// request sends the access key in the "secret-key" header, which the
// network client never logs.
#pragma once
#include <cstddef>

#include "engine/net/HttpClient.h"

namespace remote_list {

inline constexpr std::size_t kMaxDocumentBytes = std::size_t{1} << 20;
engine::HttpOptions& DocumentOptions();

}  // namespace remote_list
