#pragma once

#include <memory>

namespace engine {

// The one instance of a platform service, replaceable (by the host, or by a test that wants a
// recorder of its own). Empty means the default implementation, made on first use.
template <class Service>
class ServiceSlot {
public:
    using Factory = std::unique_ptr<Service> (*)();

    explicit ServiceSlot(Factory makeDefault) : makeDefault_(makeDefault) {}

    Service& Get() {
        if (!instance_) {
            instance_ = makeDefault_();
        }
        return *instance_;
    }
    // Returns the previous instance (none if the default was never made).
    std::unique_ptr<Service> Replace(std::unique_ptr<Service> next) {
        auto previous = std::move(instance_);
        instance_ = std::move(next);
        return previous;
    }

private:
    Factory makeDefault_;
    std::unique_ptr<Service> instance_;
};

}  // namespace engine
