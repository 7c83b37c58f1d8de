#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct ShareRequest {
    std::string text;
    std::string url;
    std::string imagePath;  // a file on disk; empty for none
};

// The platform's share sheet: hands a text, a link and a picture to whatever the user picks.
class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    virtual void Share(const ShareRequest& request) = 0;

    // The installed share sheet (a recorder unless replaced: the desktop has none).
    static ShareSheet& Instance();
    static std::unique_ptr<ShareSheet> SetInstance(std::unique_ptr<ShareSheet> sheet);
};

// Keeps every request and logs it.
class RecordingShareSheet : public ShareSheet {
public:
    void Share(const ShareRequest& request) override;
    const std::vector<ShareRequest>& Requests() const { return requests_; }

private:
    std::vector<ShareRequest> requests_;
};

}  // namespace engine
