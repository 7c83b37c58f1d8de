#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AnalyticsEvent {
    std::string name;
    std::map<std::string, int> fields;
};

// Named events with integer fields, sent to whatever analytics the build reports to.
class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void CustomEvent(const std::string& name, const std::map<std::string, int>& fields) = 0;

    // The installed service (a recorder unless replaced).
    static Analytics& Instance();
    static std::unique_ptr<Analytics> SetInstance(std::unique_ptr<Analytics> service);
};

// Keeps every event and logs it.
class RecordingAnalytics : public Analytics {
public:
    void CustomEvent(const std::string& name, const std::map<std::string, int>& fields) override;
    const std::vector<AnalyticsEvent>& Events() const { return events_; }

private:
    std::vector<AnalyticsEvent> events_;
};

}  // namespace engine
