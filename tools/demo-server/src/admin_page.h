#pragma once

#include <string>

namespace demo {

// The administrator's page: pending pairing codes with Approve and Reject buttons. It calls the
// admin endpoints with a custom header, which a page of another origin cannot send without a
// preflight that this server never grants.
const std::string& adminPageHtml();

}  // namespace demo
