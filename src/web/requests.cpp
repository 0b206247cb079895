/*
 * Builds a request URL from a path, its key table and the values, percent-encoding reserved
 * characters in text values, then sends it either as an XML load or as a file download. Both
 * transports build the URL before checking the host, so a wrong value count throws even with no
 * host set. A shared hook receives the path just before each send.
 */
#include "web/requests.h"

#include "core/text.h"
#include "platform/failure.h"
#include "platform/net/http_get.h"

#include <cstdio>
#include <utility>

namespace {

constexpr std::string_view kScheme = "http://";

// A function-local static, made on first use and shared by every call.
RequestHook& Hook() {
    static RequestHook hook;
    return hook;
}

// What the server's decoding of a query value would otherwise change or cut:
// "%" starts an escape, "+" reads as a space, "&" and "=" end the value.
bool Reserved(char c) { return c == '%' || c == '&' || c == '=' || c == '+'; }

void AppendValue(std::string& url, const QueryValue& value) {
    // Numbers go as std::to_string gives them, e.g. -5 becomes "-5".
    if (const auto* number = std::get_if<int32_t>(&value)) {
        url += std::to_string(*number);
        return;
    }
    for (const char c : std::get<std::string>(value)) {
        if (!Reserved(c)) {
            url += c;
            continue;
        }
        char escaped[4];
        // Two uppercase hex digits after "%", so '%' becomes "%25"; four bytes hold the three
        // characters and the terminator.
        std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
        url += escaped;
    }
}

void BeforeSending(const WebRequest& request) {
    // An empty std::function tests false, so an unset or cleared hook is skipped.
    if (Hook()) Hook()(request.path);
}

}  // namespace

std::string RequestUrl(std::string_view host, const WebRequest& request, std::initializer_list<QueryValue> values) {
    // Checked first so that `value++` below never runs past the end of `values`.
    if (values.size() != request.keys.size())
        throw Failure(failure_number::InvalidArgument, "The request " + std::string(request.path) + " takes " +
                                                           std::to_string(request.keys.size()) + " values, not " +
                                                           std::to_string(values.size()));
    std::string url(kScheme);
    url += host;
    url += request.path;
    const QueryValue* value = values.begin();
    for (const std::string_view key : request.keys) {
        url += key;
        AppendValue(url, *value++);
    }
    return url;
}

std::string ReplyText(const net::XmlNode& node) { return Left(node.Text(), kLongestReplyText); }

bool LoadReply(net::DOMDocument& document, std::string_view host, const WebRequest& request,
               std::initializer_list<QueryValue> values) {
    const std::string url = RequestUrl(host, request, values);
    if (host.empty()) return false;
    BeforeSending(request);
    return document.Load(url);
}

std::vector<uint8_t> DownloadFile(std::string_view host, const WebRequest& request,
                                  std::initializer_list<QueryValue> values) {
    const std::string url = RequestUrl(host, request, values);
    // A download's URL holds no typed text: it may be shown.
    if (host.empty())
        throw Failure(net::TransferFailed, "No web host is set (QUELLMAR_WEB_HOST): " + url.substr(kScheme.size()) +
                                               " cannot be downloaded");
    BeforeSending(request);
    return net::OpenURL(url);
}

// Moving in an empty function clears the hook.
void SetRequestHook(RequestHook hook) { Hook() = std::move(hook); }
