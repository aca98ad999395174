#pragma once
// The recording doubles: each wraps a real implementation of its service, notes every call of the
// service's list in a shared CallJournal (before passing it on, so a call that answers at once is
// noted ahead of its answer), and forwards it unchanged. They are generated from the same lists as
// the interfaces, so a call added to a list is recorded without anyone remembering to. The frame
// hooks (Tick, Shutdown) are forwarded but not noted.
#include <memory>
#include <string>
#include <utility>

#include "platform/Application.hpp"
#include "platform/CallJournal.hpp"
#include "platform/Describe.hpp"
#include "platform/Gallery.hpp"
#include "platform/GameServices.hpp"
#include "platform/Http.hpp"
#include "platform/Notifications.hpp"
#include "platform/Store.hpp"
#include "platform/Vibrator.hpp"

namespace platform {

template <class Interface>
class RecordingService : public Interface {
public:
    void Tick() override { m_Inner->Tick(); }
    void Shutdown() override { m_Inner->Shutdown(); }
    Interface& Inner() { return *m_Inner; }
    CallJournal& Calls() { return *m_Journal; }

protected:
    RecordingService(const char* service, std::unique_ptr<Interface> inner,
                     std::shared_ptr<CallJournal> journal)
        : m_Service(service), m_Inner(std::move(inner)), m_Journal(std::move(journal)) {}
    void Note(const char* method, std::vector<std::string> args) {
        m_Journal->Record(m_Service, method, std::move(args));
    }

    const char* m_Service;
    std::unique_ptr<Interface> m_Inner;
    std::shared_ptr<CallJournal> m_Journal;
};

#define PLATFORM_RECORDED_CALL(R, N, P, A) \
    R N P override {                       \
        Note(#N, DescribeAll A);           \
        return m_Inner->N A;               \
    }

class RecordingGameServices final : public RecordingService<IGameServices> {
public:
    RecordingGameServices(std::unique_ptr<IGameServices> inner, std::shared_ptr<CallJournal> journal)
        : RecordingService("GameServices", std::move(inner), std::move(journal)) {}
#define PLATFORM_CALL PLATFORM_RECORDED_CALL
#include "platform/GameServices.inc"
#undef PLATFORM_CALL
};

class RecordingStore final : public RecordingService<IStore> {
public:
    RecordingStore(std::unique_ptr<IStore> inner, std::shared_ptr<CallJournal> journal)
        : RecordingService("Store", std::move(inner), std::move(journal)) {}
#define PLATFORM_CALL PLATFORM_RECORDED_CALL
#include "platform/Store.inc"
#undef PLATFORM_CALL
};

class RecordingNotifications final : public RecordingService<INotifications> {
public:
    RecordingNotifications(std::unique_ptr<INotifications> inner, std::shared_ptr<CallJournal> journal)
        : RecordingService("Notifications", std::move(inner), std::move(journal)) {}
#define PLATFORM_CALL PLATFORM_RECORDED_CALL
#include "platform/Notifications.inc"
#undef PLATFORM_CALL
};

class RecordingHttp final : public RecordingService<IHttp> {
public:
    RecordingHttp(std::unique_ptr<IHttp> inner, std::shared_ptr<CallJournal> journal)
        : RecordingService("Http", std::move(inner), std::move(journal)) {}
#define PLATFORM_CALL PLATFORM_RECORDED_CALL
#include "platform/Http.inc"
#undef PLATFORM_CALL
};

class RecordingGallery final : public RecordingService<IGallery> {
public:
    RecordingGallery(std::unique_ptr<IGallery> inner, std::shared_ptr<CallJournal> journal)
        : RecordingService("Gallery", std::move(inner), std::move(journal)) {}
#define PLATFORM_CALL PLATFORM_RECORDED_CALL
#include "platform/Gallery.inc"
#undef PLATFORM_CALL
};

class RecordingApplication final : public RecordingService<IApplication> {
public:
    RecordingApplication(std::unique_ptr<IApplication> inner, std::shared_ptr<CallJournal> journal)
        : RecordingService("Application", std::move(inner), std::move(journal)) {}
#define PLATFORM_CALL PLATFORM_RECORDED_CALL
#include "platform/Application.inc"
#undef PLATFORM_CALL
};

class RecordingVibrator final : public RecordingService<IVibrator> {
public:
    RecordingVibrator(std::unique_ptr<IVibrator> inner, std::shared_ptr<CallJournal> journal)
        : RecordingService("Vibrator", std::move(inner), std::move(journal)) {}
#define PLATFORM_CALL PLATFORM_RECORDED_CALL
#include "platform/Vibrator.inc"
#undef PLATFORM_CALL
};

#undef PLATFORM_RECORDED_CALL

}  // namespace platform
