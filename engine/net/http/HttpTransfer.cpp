#include "engine/net/http/HttpTransfer.h"

#include "engine/net/http/Url.h"

#include <httplib.h>

#include <chrono>
#include <exception>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

HttpResponse Failure(HttpError error, std::string text, int status = 0) {
    HttpResponse response;
    response.status = status;
    response.networkError = error != HttpError::FileNotFound;
    response.error = error;
    response.errorText = std::move(text);
    return response;
}

HttpResponse ReadFile(const ParsedUrl& url) {
    std::ifstream file(url.filePath, std::ios::binary);
    if (!file) {
        return Failure(HttpError::FileNotFound, "cannot open " + url.filePath, 404);
    }
    std::ostringstream content;
    content << file.rdbuf();
    if (file.bad()) {
        return Failure(HttpError::FileNotFound, "cannot read " + url.filePath, 404);
    }
    HttpResponse response;
    response.status = 200;
    response.body = content.str();
    return response;
}

HttpError Classify(httplib::Error error, std::chrono::steady_clock::duration elapsed,
                   int timeoutSeconds) {
    switch (error) {
        case httplib::Error::Connection:
        case httplib::Error::BindIPAddress:
        case httplib::Error::SSLConnection:
        case httplib::Error::SSLLoadingCerts:
        case httplib::Error::SSLServerVerification:
            return HttpError::ConnectionFailed;
        case httplib::Error::ConnectionTimeout:
            return HttpError::TimedOut;
        case httplib::Error::Read:
            // A read that gave up after the whole allowance is the time-out; a shorter one
            // means the peer went away.
            if (elapsed >= std::chrono::seconds(timeoutSeconds) - std::chrono::milliseconds(50)) {
                return HttpError::TimedOut;
            }
            return HttpError::Transfer;
        default:
            return HttpError::Transfer;
    }
}

HttpResponse SendHttp(const HttpRequest& request, const ParsedUrl& url) {
    httplib::Client client(url.Origin());
    int timeout = request.timeoutSeconds > 0 ? request.timeoutSeconds : 1;
    client.set_connection_timeout(timeout, 0);
    client.set_read_timeout(timeout, 0);
    client.set_write_timeout(timeout, 0);
    client.set_keep_alive(false);
    client.set_tcp_nodelay(true);

    httplib::Headers headers;
    std::string contentType;
    for (const auto& [name, value] : request.headers) {
        if (CaseInsensitiveLess{}(name, "Content-Type") ||
            CaseInsensitiveLess{}("Content-Type", name)) {
            headers.emplace(name, value);
        } else {
            contentType = value;
        }
    }

    auto started = std::chrono::steady_clock::now();
    httplib::Result result{nullptr, httplib::Error::Unknown};
    switch (request.method) {
        case HttpMethod::Get:
            result = client.Get(url.target, headers);
            break;
        case HttpMethod::Post:
            result = client.Post(url.target, headers, EncodeForm(request.form),
                                 "application/x-www-form-urlencoded");
            break;
        case HttpMethod::Put:
            result = client.Put(url.target, headers, request.body,
                                contentType.empty() ? request.contentType : contentType);
            break;
    }
    if (!result) {
        HttpError error =
            Classify(result.error(), std::chrono::steady_clock::now() - started, timeout);
        return Failure(error, httplib::to_string(result.error()));
    }
    HttpResponse response;
    response.status = result->status;
    response.body = std::move(result->body);
    for (const auto& [name, value] : result->headers) {
        response.headers.emplace(name, value);  // the first of repeated headers wins
    }
    return response;
}

}  // namespace

HttpResponse PerformBlocking(const HttpRequest& request) {
    std::string whyNot;
    auto url = ParseUrl(request.url, &whyNot);
    if (!url) {
        return Failure(HttpError::BadUrl, whyNot);
    }
    try {
        if (url->IsFile()) {
            return ReadFile(*url);
        }
        return SendHttp(request, *url);
    } catch (const std::exception& e) {
        return Failure(HttpError::Transfer, e.what());
    }
}

}  // namespace engine
