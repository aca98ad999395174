#pragma once
// Reflection: reads, writes and calls members of classes, objects and scene components by name,
// for developer tools such as a console. C++ has no run-time type inspection, so every class is
// registered by code, member by member, in the engine's ReflectionRegistry; nothing else can be
// reached. The registry is filled only by the game's own code: no command line, remote item or
// saved value leads into it, and it is not a way in for outside input.
//
// Every operation answers none (or false) instead of failing when a class, object, member or
// component is not found or a value does not convert. Each access logs, through Log, its name in
// square brackets, its arguments and its result; a failure logs "failed," and the arguments
// through LogWarning. Both only while LogEnabled is set (it never is in the game).
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/core/Engine.hpp"

namespace Nimbari::Reflection {

class ClassInfo;

enum class Kind { None, Bool, Int, Float, Double, String, Array, Object };

// A registered object: its class and where it lives. The caller keeps the object alive.
struct ObjectValue {
    const ClassInfo* type = nullptr;
    void* instance = nullptr;
};

struct Value {
    std::variant<std::monostate, bool, int, float, double, std::string, std::vector<Value>, ObjectValue> v;

    Value() = default;
    Value(bool b) : v(b) {}
    Value(int i) : v(i) {}
    Value(float f) : v(f) {}
    Value(double d) : v(d) {}
    Value(std::string s) : v(std::move(s)) {}
    Value(const char* s) : v(std::string(s)) {}
    Value(std::vector<Value> a) : v(std::move(a)) {}
    Value(ObjectValue o) : v(o) {}

    Kind GetKind() const;
    bool IsNone() const { return v.index() == 0; }
    // "null" for none, "true"/"false", numbers as the shortest text, lists as "a,b,c", objects
    // by class name.
    std::string ToText() const;
    template <class T>
    const T* As() const {
        return std::get_if<T>(&v);
    }
};

struct ValueType {
    Kind kind = Kind::None;
    Kind element = Kind::None;  // arrays
};

// The value as the type; none when it does not convert (text is parsed in full, numbers are
// converted between kinds, a text list is split at commas).
std::optional<Value> Convert(const Value& value, const ValueType& type);

enum class MemberKind { Field, Property, Method };

struct Parameter {
    std::string name;
    ValueType type;
    std::optional<Value> defaultValue;  // none: the parameter is required
};

struct MemberInfo {
    std::string name;
    MemberKind kind = MemberKind::Field;
    bool isStatic = false;
    ValueType type;  // a field's or property's type, a method's result
    // Fields and properties; `set` is empty for a read-only property and receives a value
    // already converted to `type`. `self` is null for static members.
    std::function<Value(void* self)> get;
    std::function<void(void* self, const Value&)> set;
    // Methods: arguments already converted to `parameters`.
    std::vector<Parameter> parameters;
    std::function<Value(void* self, const std::vector<Value>&)> invoke;
};

class ClassInfo {
public:
    std::string name;     // namespaced, as written in the game ("Pelmar.Features.Cards.CardManager")
    std::string library;  // the library the class lives in
    std::deque<MemberInfo> members;  // a deque: cached members stay put as more are registered
    // Component classes: the component of this class on an object, or null.
    std::function<void*(engine::GameObject&)> componentOn;
};

namespace detail {
template <class U>
struct Traits {
    static constexpr bool primitive = false;
};
#define NIMBARI_REFLECTION_PRIMITIVE(T, K)                        \
    template <>                                                   \
    struct Traits<T> {                                            \
        static constexpr bool primitive = true;                   \
        static ValueType Type() { return {Kind::K, Kind::None}; } \
        static Value To(const T& t) { return Value(t); }          \
        static T From(const Value& v) { return *v.As<T>(); }      \
    };
NIMBARI_REFLECTION_PRIMITIVE(bool, Bool)
NIMBARI_REFLECTION_PRIMITIVE(int, Int)
NIMBARI_REFLECTION_PRIMITIVE(float, Float)
NIMBARI_REFLECTION_PRIMITIVE(double, Double)
NIMBARI_REFLECTION_PRIMITIVE(std::string, String)
#undef NIMBARI_REFLECTION_PRIMITIVE
template <class E>
struct Traits<std::vector<E>> {
    static constexpr bool primitive = Traits<E>::primitive;
    static ValueType Type() { return {Kind::Array, Traits<E>::Type().kind}; }
    static Value To(const std::vector<E>& list) {
        std::vector<Value> out;
        for (const auto& e : list) out.push_back(Traits<E>::To(e));
        return Value(std::move(out));
    }
    static std::vector<E> From(const Value& v) {
        std::vector<E> out;
        for (const auto& e : *v.As<std::vector<Value>>()) out.push_back(Traits<E>::From(e));
        return out;
    }
};
}  // namespace detail

class ReflectionRegistry;

// Registers the members of one class T.
template <class T>
class ClassBuilder {
public:
    ClassBuilder(ReflectionRegistry& registry, ClassInfo& info) : m_Registry(registry), m_Info(info) {}

    // A field of a primitive type, a list of one, or of a registered class (walked by paths).
    template <class U>
    ClassBuilder& Field(std::string name, U T::*member);
    template <class U>
    ClassBuilder& StaticField(std::string name, U* variable);
    template <class U>
    ClassBuilder& Property(std::string name, std::function<U(T&)> get, std::function<void(T&, U)> set = {});
    template <class U>
    ClassBuilder& StaticProperty(std::string name, std::function<U()> get, std::function<void(U)> set = {});
    ClassBuilder& Method(std::string name, std::vector<Parameter> parameters, ValueType result,
                         std::function<Value(T&, const std::vector<Value>&)> body);
    ClassBuilder& StaticMethod(std::string name, std::vector<Parameter> parameters, ValueType result,
                               std::function<Value(const std::vector<Value>&)> body);
    // T is a component: SetComponentMember and its kin find it on scene objects.
    ClassBuilder& Component();

private:
    ReflectionRegistry& m_Registry;
    ClassInfo& m_Info;
};

// The classes registered for by-name access in one engine.
class ReflectionRegistry {
public:
    explicit ReflectionRegistry(engine::Engine&) {}
    ReflectionRegistry() = default;

    template <class T>
    ClassBuilder<T> Register(std::string name, std::string library) {
        auto info = std::make_unique<ClassInfo>();
        info->name = std::move(name);
        info->library = std::move(library);
        ClassInfo& ref = *info;
        m_ByType[typeid(T)] = &ref;
        m_Classes.push_back(std::move(info));
        return ClassBuilder<T>(*this, ref);
    }
    const ClassInfo* Find(std::string_view name) const;
    // By the full name built from TypeFullNameTemplate.
    const ClassInfo* FindByFullName(std::string_view fullName) const;
    const ClassInfo* Of(std::type_index type) const;
    template <class T>
    ObjectValue Object(T& instance) const {
        return ObjectValue{Of(typeid(T)), &instance};
    }

private:
    std::vector<std::unique_ptr<ClassInfo>> m_Classes;
    std::map<std::type_index, const ClassInfo*> m_ByType;
};

class Reflection {
public:
    static constexpr std::string_view TypeFullNameTemplate =
        "{0}, {1}, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

    // The running engine's registry (null with no engine).
    static ReflectionRegistry* Registry();
    static bool LogEnabled();
    static void SetLogEnabled(bool on);
    static std::string FullTypeName(std::string_view className, std::string_view library);

    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);

    // The first member of that name (cached per class and name); null for a missing class or an
    // empty name.
    static const MemberInfo* GetMemberInfo(const ClassInfo* type, std::string_view name);
    // The given values that are not none, each converted to its parameter's type; parameters
    // beyond them take their defaults. None when a value does not convert or a required
    // parameter is left without one.
    static std::optional<std::vector<Value>> GetParameterList(const std::vector<Parameter>& parameters,
                                                              const std::vector<Value>& values);
    static Value GetValueFromPath(const ObjectValue& object, std::string_view path);

    static Value CallStaticClassMethod(std::string_view className, std::string_view methodName,
                                       const std::vector<Value>& args = {});
    static Value CallStaticClassMethod(const ClassInfo* type, std::string_view methodName,
                                       const std::vector<Value>& args = {});
    static Value CallLibraryStaticClassMethod(std::string_view library, std::string_view className,
                                              std::string_view methodName,
                                              const std::vector<Value>& args = {});
    static Value GetStaticClassMember(std::string_view className, std::string_view memberName);
    static Value GetStaticClassMember(const ClassInfo* type, std::string_view memberName);
    static Value GetLibraryStaticClassMember(std::string_view library, std::string_view className,
                                             std::string_view memberName);
    static bool SetStaticClassMember(std::string_view className, std::string_view memberName,
                                     const Value& value);
    static bool SetStaticClassMember(const ClassInfo* type, std::string_view memberName, const Value& value);
    static bool SetLibraryStaticClassMember(std::string_view library, std::string_view className,
                                            std::string_view memberName, const Value& value);
    static bool SetInstanceMember(const ObjectValue& object, std::string_view memberName, const Value& value);

    static bool SetComponentMember(engine::GameObject* object, std::string_view componentClass,
                                   std::string_view memberName, const Value& value);
    static bool SetComponentMemberWithName(std::string_view objectName, std::string_view componentClass,
                                           std::string_view memberName, const Value& value);
    static bool SetComponentMemberWithTag(std::string_view tag, std::string_view componentClass,
                                          std::string_view memberName, const Value& value);
    static Value GetComponentMember(engine::GameObject* object, std::string_view componentClass,
                                    std::string_view memberPath);
    static Value GetComponentMemberWithName(std::string_view objectName, std::string_view componentClass,
                                            std::string_view memberPath);
    static Value GetComponentMemberWithTag(std::string_view tag, std::string_view componentClass,
                                           std::string_view memberPath);
    static Value CallComponentMethod(engine::GameObject* object, std::string_view componentClass,
                                     std::string_view methodName, const std::vector<Value>& args = {});
    static Value CallComponentMethodWithName(std::string_view objectName, std::string_view componentClass,
                                             std::string_view methodName,
                                             const std::vector<Value>& args = {});
    static Value CallComponentMethodWithTag(std::string_view tag, std::string_view componentClass,
                                            std::string_view methodName, const std::vector<Value>& args = {});

    // One line "{name}:{value}" per field and property ("null" for none).
    static void LogObject(const ObjectValue& object);
};

// ---- ClassBuilder ----------------------------------------------------------------------------

namespace detail {
template <class U>
Value Read(const ReflectionRegistry& registry, U& u) {
    if constexpr (Traits<U>::primitive)
        return Traits<U>::To(u);
    else
        return Value(ObjectValue{registry.Of(typeid(U)), &u});
}
template <class U>
ValueType TypeOf() {
    if constexpr (Traits<U>::primitive)
        return Traits<U>::Type();
    else
        return {Kind::Object, Kind::None};
}
}  // namespace detail

template <class T>
template <class U>
ClassBuilder<T>& ClassBuilder<T>::Field(std::string name, U T::*member) {
    MemberInfo m;
    m.name = std::move(name);
    m.kind = MemberKind::Field;
    m.type = detail::TypeOf<U>();
    ReflectionRegistry* registry = &m_Registry;
    m.get = [registry, member](void* self) {
        return detail::Read(*registry, static_cast<T*>(self)->*member);
    };
    if constexpr (detail::Traits<U>::primitive)
        m.set = [member](void* self, const Value& v) {
            static_cast<T*>(self)->*member = detail::Traits<U>::From(v);
        };
    m_Info.members.push_back(std::move(m));
    return *this;
}

template <class T>
template <class U>
ClassBuilder<T>& ClassBuilder<T>::StaticField(std::string name, U* variable) {
    MemberInfo m;
    m.name = std::move(name);
    m.kind = MemberKind::Field;
    m.isStatic = true;
    m.type = detail::TypeOf<U>();
    ReflectionRegistry* registry = &m_Registry;
    m.get = [registry, variable](void*) { return detail::Read(*registry, *variable); };
    if constexpr (detail::Traits<U>::primitive)
        m.set = [variable](void*, const Value& v) { *variable = detail::Traits<U>::From(v); };
    m_Info.members.push_back(std::move(m));
    return *this;
}

template <class T>
template <class U>
ClassBuilder<T>& ClassBuilder<T>::Property(std::string name, std::function<U(T&)> get,
                                           std::function<void(T&, U)> set) {
    static_assert(detail::Traits<U>::primitive, "properties hold primitive values or lists of them");
    MemberInfo m;
    m.name = std::move(name);
    m.kind = MemberKind::Property;
    m.type = detail::TypeOf<U>();
    m.get = [get](void* self) { return detail::Traits<U>::To(get(*static_cast<T*>(self))); };
    if (set)
        m.set = [set](void* self, const Value& v) {
            set(*static_cast<T*>(self), detail::Traits<U>::From(v));
        };
    m_Info.members.push_back(std::move(m));
    return *this;
}

template <class T>
template <class U>
ClassBuilder<T>& ClassBuilder<T>::StaticProperty(std::string name, std::function<U()> get,
                                                 std::function<void(U)> set) {
    static_assert(detail::Traits<U>::primitive, "properties hold primitive values or lists of them");
    MemberInfo m;
    m.name = std::move(name);
    m.kind = MemberKind::Property;
    m.isStatic = true;
    m.type = detail::TypeOf<U>();
    m.get = [get](void*) { return detail::Traits<U>::To(get()); };
    if (set) m.set = [set](void*, const Value& v) { set(detail::Traits<U>::From(v)); };
    m_Info.members.push_back(std::move(m));
    return *this;
}

template <class T>
ClassBuilder<T>& ClassBuilder<T>::Method(std::string name, std::vector<Parameter> parameters,
                                         ValueType result,
                                         std::function<Value(T&, const std::vector<Value>&)> body) {
    MemberInfo m;
    m.name = std::move(name);
    m.kind = MemberKind::Method;
    m.type = result;
    m.parameters = std::move(parameters);
    m.invoke = [body](void* self, const std::vector<Value>& args) {
        return body(*static_cast<T*>(self), args);
    };
    m_Info.members.push_back(std::move(m));
    return *this;
}

template <class T>
ClassBuilder<T>& ClassBuilder<T>::StaticMethod(std::string name, std::vector<Parameter> parameters,
                                               ValueType result,
                                               std::function<Value(const std::vector<Value>&)> body) {
    MemberInfo m;
    m.name = std::move(name);
    m.kind = MemberKind::Method;
    m.isStatic = true;
    m.type = result;
    m.parameters = std::move(parameters);
    m.invoke = [body](void*, const std::vector<Value>& args) { return body(args); };
    m_Info.members.push_back(std::move(m));
    return *this;
}

template <class T>
ClassBuilder<T>& ClassBuilder<T>::Component() {
    m_Info.componentOn = [](engine::GameObject& obj) -> void* { return obj.GetComponent<T>(); };
    return *this;
}

}  // namespace Nimbari::Reflection
