#pragma once
// Typed saved values: one key of the preferences store with a default, read from the store on
// every access (the default is never written by a read) and written on every change; with
// auto-save the store is flushed right after the write. Every value the game creates uses
// auto-save. The encodings are part of the save format (SaveKeys.hpp):
//   bool      integer 1 or 0; only exactly 1 reads as true
//   int       integer        float   float        string   text
//   DateTime  "MM/dd/yyyy HH:mm:ss" (24-hour)
//   Vector2   "(x, y)" and Vector3 "(x, y, z)", two decimals, a point as decimal mark
// Malformed date or vector text reads as the default (logged) and is left in the store as it is.
// Numbers are read through SavedNumbers: an int outside its range (the full int range unless one
// is given), a flag other than 1 or 0, a float that is not finite, or a number stored as another
// kind is replaced by what the game uses, with the stored value kept aside and one warning.
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Math.hpp"
#include "foundation/save/SaveKeys.hpp"

namespace PlayerPrefsVars {

template <class T>
class PlayerPrefsVar {
public:
    PlayerPrefsVar(std::string key, bool autoSave) : _key(std::move(key)), _autoSave(autoSave) {}
    virtual ~PlayerPrefsVar() = default;

    T Value() const { return Get(_key); }
    void SetValue(const T& value) {
        Set(_key, value);
        if (_autoSave) FlushStore();
    }
    // Writes the store but leaves the flush to the next save: only for a value the game works out
    // again from what is already on disk (a default chosen from saved progress), so a run that
    // ends before that save loses nothing.
    void SetValueWithNextSave(const T& value) { Set(_key, value); }
    const std::string& Key() const { return _key; }
    bool AutoSave() const { return _autoSave; }

protected:
    virtual T Get(const std::string& key) const = 0;
    virtual void Set(const std::string& key, const T& value) = 0;

private:
    static void FlushStore();
    std::string _key;
    bool _autoSave;
};

class PlayerPrefsBool : public PlayerPrefsVar<bool> {
public:
    PlayerPrefsBool(std::string key, bool defaultValue, bool autoSave)
        : PlayerPrefsVar(std::move(key), autoSave), _defaultValue(defaultValue) {}

protected:
    bool Get(const std::string& key) const override;
    void Set(const std::string& key, const bool& value) override;

private:
    bool _defaultValue;
};

class PlayerPrefsInt : public PlayerPrefsVar<int> {
public:
    PlayerPrefsInt(std::string key, int defaultValue, bool autoSave, SaveKeys::Range range = {})
        : PlayerPrefsVar(std::move(key), autoSave), _defaultValue(defaultValue), _range(range) {}
    const SaveKeys::Range& Range() const { return _range; }

protected:
    int Get(const std::string& key) const override;
    void Set(const std::string& key, const int& value) override;

private:
    int _defaultValue;
    SaveKeys::Range _range;
};

class PlayerPrefsFloat : public PlayerPrefsVar<float> {
public:
    PlayerPrefsFloat(std::string key, float defaultValue, bool autoSave)
        : PlayerPrefsVar(std::move(key), autoSave), _defaultValue(defaultValue) {}

protected:
    float Get(const std::string& key) const override;
    void Set(const std::string& key, const float& value) override;

private:
    float _defaultValue;
};

class PlayerPrefsString : public PlayerPrefsVar<std::string> {
public:
    PlayerPrefsString(std::string key, std::string defaultValue, bool autoSave)
        : PlayerPrefsVar(std::move(key), autoSave), _defaultValue(std::move(defaultValue)) {}

protected:
    std::string Get(const std::string& key) const override;
    void Set(const std::string& key, const std::string& value) override;

private:
    std::string _defaultValue;
};

// A local date and time to the second.
struct DateTime {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    friend bool operator==(const DateTime&, const DateTime&) = default;
    std::string ToString() const;  // "MM/dd/yyyy HH:mm:ss"
    static std::optional<DateTime> Parse(std::string_view text);
};

class PlayerPrefsDateTime : public PlayerPrefsVar<DateTime> {
public:
    PlayerPrefsDateTime(std::string key, DateTime defaultValue, bool autoSave)
        : PlayerPrefsVar(std::move(key), autoSave), _defaultValue(defaultValue) {}

protected:
    // Missing or empty text writes the default (in its text form) and answers it.
    DateTime Get(const std::string& key) const override;
    void Set(const std::string& key, const DateTime& value) override;

private:
    DateTime _defaultValue;
};

class PlayerPrefsVector2 : public PlayerPrefsVar<engine::Vec2> {
public:
    PlayerPrefsVector2(std::string key, engine::Vec2 defaultValue, bool autoSave)
        : PlayerPrefsVar(std::move(key), autoSave), _defaultValue(defaultValue) {}
    static std::string Format(engine::Vec2 v);
    // None (logged) unless the text holds exactly two numbers.
    static std::optional<engine::Vec2> Parse(std::string_view text);

protected:
    engine::Vec2 Get(const std::string& key) const override;
    void Set(const std::string& key, const engine::Vec2& value) override;

private:
    engine::Vec2 _defaultValue;
};

class PlayerPrefsVector3 : public PlayerPrefsVar<engine::Vec3> {
public:
    PlayerPrefsVector3(std::string key, engine::Vec3 defaultValue, bool autoSave)
        : PlayerPrefsVar(std::move(key), autoSave), _defaultValue(defaultValue) {}
    static std::string Format(engine::Vec3 v);
    static std::optional<engine::Vec3> Parse(std::string_view text);

protected:
    engine::Vec3 Get(const std::string& key) const override;
    void Set(const std::string& key, const engine::Vec3& value) override;

private:
    engine::Vec3 _defaultValue;
};

}  // namespace PlayerPrefsVars
