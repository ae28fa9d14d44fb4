#pragma once
// The URL rules every HTTP back end applies before it starts a transfer.
#include <string>

#include "platform/http.h"

namespace http {

/// Why the client refuses `url` from `source` (a space or control character, no host, a scheme it
/// does not take), or empty when it takes it.
std::string refusal(const std::string& url, Source source);

}  // namespace http
