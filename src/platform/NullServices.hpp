#pragma once
// Do-nothing services, generated from the same call lists as the interfaces: every call answers
// its return type's default and reads none of its arguments. Tests derive from them and override
// only the calls they watch, so a call added to a list never breaks a double.
#include "platform/Application.hpp"
#include "platform/Gallery.hpp"
#include "platform/GameServices.hpp"
#include "platform/Http.hpp"
#include "platform/Notifications.hpp"
#include "platform/Store.hpp"
#include "platform/Vibrator.hpp"

namespace platform {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define PLATFORM_CALL(R, N, P, A) \
    R N P override {              \
        return R();               \
    }

class NullGameServices : public IGameServices {
public:
#include "platform/GameServices.inc"
};

class NullApplication : public IApplication {
public:
#include "platform/Application.inc"
};

class NullVibrator : public IVibrator {
public:
#include "platform/Vibrator.inc"
};

class NullStore : public IStore {
public:
#include "platform/Store.inc"
};

class NullNotifications : public INotifications {
public:
#include "platform/Notifications.inc"
};

class NullHttp : public IHttp {
public:
#include "platform/Http.inc"
};

class NullGallery : public IGallery {
public:
#include "platform/Gallery.inc"
};

#undef PLATFORM_CALL
#pragma GCC diagnostic pop

}  // namespace platform
