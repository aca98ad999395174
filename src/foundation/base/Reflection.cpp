/*
 * Reaches registered classes by name: class, member and path texts are resolved to ClassInfo and
 * MemberInfo, values are converted to the declared types, and the registered get, set or invoke
 * function is called. The variants that take a class name, library, object name or tag find their
 * target and hand on to one shared version of each operation. The registry, the member cache and
 * the log switch belong to the running engine, so without one no class is found by name. A failed
 * set returns false and a failed call an empty Value; the reason is logged only while logging is
 * on.
 */
#include "foundation/base/Reflection.hpp"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/Log.hpp"

namespace Nimbari::Reflection {

namespace {

// Kept as an engine system, so the log switch and the cache belong to one engine and are not
// shared with the next.
struct ReflectionState {
    explicit ReflectionState(engine::Engine&) {}
    bool logEnabled = false;
    // Holds pointers into ClassInfo::members, so a class's members must not move in memory once
    // one has been looked up. The transparent std::less<> lets a string_view be searched for
    // without building a string.
    std::map<const ClassInfo*, std::map<std::string, const MemberInfo*, std::less<>>> memberInfoMap;
};

// Null when no engine runs; callers then treat logging as off and go without the cache.
ReflectionState* State() {
    engine::Engine* e = engine::Engine::Current();
    return e ? &e->GetSystem<ReflectionState>() : nullptr;
}

// The casts matter: std::isspace is undefined for a negative char, which bytes of non-ASCII text
// can be.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::vector<std::string_view> Split(std::string_view s, char at) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    // Runs one step past the end so that the last piece is added too. "a,,b" gives "a", "" and
    // "b", and an empty text gives one empty piece, not none. The pieces are views into s and live
    // no longer than its buffer.
    for (std::size_t i = 0; i <= s.size(); ++i)
        if (i == s.size() || s[i] == at) {
            out.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    return out;
}

// The whole text must be a number once trimmed: " +12 " gives 12, while "12px", an empty text or a
// number out of range gives none. As an int, "1.5" is refused too, because parsing stops at the
// dot.
template <class N>
std::optional<N> ParseNumber(std::string_view text) {
    text = Trim(text);
    // std::from_chars does not accept a leading plus sign.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    N n{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return n;
}

// Texts are left out on purpose of the result: ConvertScalar parses them itself, by the rules of
// the target kind. A bool counts as 1 or 0.
std::optional<double> AsNumber(const Value& v) {
    if (auto* b = v.As<bool>()) return *b ? 1.0 : 0.0;
    if (auto* i = v.As<int>()) return *i;
    if (auto* f = v.As<float>()) return *f;
    if (auto* d = v.As<double>()) return *d;
    return std::nullopt;
}

// A value already of the target kind passes unchanged, lists and objects included. Otherwise text
// is parsed and numbers are cast; a list or an object can then become nothing but text.
std::optional<Value> ConvertScalar(const Value& value, Kind kind) {
    if (value.GetKind() == kind) return value;
    const std::string* text = value.As<std::string>();
    std::optional<double> number = AsNumber(value);
    switch (kind) {
        case Kind::Bool:
            if (text) {
                std::string t(Trim(*text));
                for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                if (t == "true") return Value(true);
                if (t == "false") return Value(false);
                return std::nullopt;
            }
            if (number) return Value(*number != 0);
            return std::nullopt;
        case Kind::Int: {
            if (text) {
                if (auto i = ParseNumber<int>(*text)) return Value(*i);
                return std::nullopt;
            }
            // A text must spell a whole number, but a float or double is rounded: 2.5 becomes 2
            // and 3.5 becomes 4.
            if (!number || !std::isfinite(*number)) return std::nullopt;
            double rounded = std::nearbyint(*number);  // halves to even, as the game rounds
            // The range is tested before the cast, because casting a double that does not fit an
            // int is undefined.
            if (rounded < std::numeric_limits<int>::min() || rounded > std::numeric_limits<int>::max())
                return std::nullopt;
            return Value(static_cast<int>(rounded));
        }
        case Kind::Float:
            if (text) {
                if (auto f = ParseNumber<float>(*text)) return Value(*f);
                return std::nullopt;
            }
            if (number) return Value(static_cast<float>(*number));
            return std::nullopt;
        case Kind::Double:
            if (text) {
                if (auto d = ParseNumber<double>(*text)) return Value(*d);
                return std::nullopt;
            }
            if (number) return Value(*number);
            return std::nullopt;
        case Kind::String:
            // Accepts whatever it is given, so an empty item in a list of texts becomes "null".
            return Value(value.ToText());
        default:
            return std::nullopt;
    }
}

// Works together with ToText, which calls it for lists, so nested lists come out flat: [[1, 2], 3]
// gives "1,2,3". Commas inside an item are not escaped.
std::string Join(const std::vector<Value>& values) {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) out += (i ? "," : "") + values[i].ToText();
    return out;
}

ReflectionRegistry* Reg() {
    return Reflection::Registry();
}

const ClassInfo* ClassNamed(std::string_view name) {
    ReflectionRegistry* r = Reg();
    return r ? r->Find(name) : nullptr;
}

// Matches the full name including the library, so the short names that ClassNamed accepts do not
// work here.
const ClassInfo* LibraryClass(std::string_view library, std::string_view className) {
    ReflectionRegistry* r = Reg();
    return r ? r->FindByFullName(Reflection::FullTypeName(className, library)) : nullptr;
}

std::string NameOf(const ClassInfo* type) {
    return type ? type->name : "null";
}

// Searches depth first, the object itself before its children, and the first match wins: a
// component deep under the first child is found before one directly on the second. The untyped
// pointer must be used only with members of the same ClassInfo.
void* ComponentOn(engine::GameObject* object, const ClassInfo* type) {
    if (!object || !type || !type->componentOn) return nullptr;
    if (void* c = type->componentOn(*object)) return c;
    for (engine::Transform* child : object->GetTransform().Children())
        if (void* c = ComponentOn(&child->GetGameObject(), type)) return c;
    return nullptr;
}

engine::GameObject* ObjectNamed(std::string_view name) {
    engine::Engine* e = engine::Engine::Current();
    return e ? e->Find(name) : nullptr;
}

engine::GameObject* ObjectTagged(std::string_view tag) {
    engine::Engine* e = engine::Engine::Current();
    return e ? e->FindWithTag(tag) : nullptr;
}

// Conversion comes before the setter, so a value that does not fit leaves the member untouched. A
// member without a setter is refused.
bool SetMember(void* self, const MemberInfo* member, const Value& value) {
    if (!member || member->kind == MemberKind::Method || !member->set) return false;
    if (!member->isStatic && !self) return false;
    auto converted = Convert(value, member->type);
    if (!converted) return false;
    // A static member gets a null self even when an instance was given.
    member->set(member->isStatic ? nullptr : self, *converted);
    return true;
}

// ok tells a call that was made from one that was refused, since a method may itself return an
// empty Value. It turns true only after the arguments have been matched and converted.
Value Invoke(void* self, const MemberInfo* member, const std::vector<Value>& args, bool& ok) {
    ok = false;
    if (!member || member->kind != MemberKind::Method || !member->invoke) return {};
    if (!member->isStatic && !self) return {};
    auto list = Reflection::GetParameterList(member->parameters, args);
    if (!list) return {};
    ok = true;
    return member->invoke(member->isStatic ? nullptr : self, *list);
}

}  // namespace

// ---- values ----

Kind Value::GetKind() const {
    // Indexed by the variant's position, so this order must follow the order of the alternatives
    // in Value.
    static constexpr Kind kinds[] = {Kind::None,   Kind::Bool,   Kind::Int,   Kind::Float,
                                     Kind::Double, Kind::String, Kind::Array, Kind::Object};
    return kinds[v.index()];
}

std::string Value::ToText() const {
    if (IsNone()) return "null";
    if (auto* b = As<bool>()) return *b ? "true" : "false";
    if (auto* i = As<int>()) return std::to_string(*i);
    // fmt writes the shortest text that reads back as the same number: 0.1 stays "0.1", where
    // std::to_string would give "0.100000".
    if (auto* f = As<float>()) return fmt::format("{}", *f);
    if (auto* d = As<double>()) return fmt::format("{}", *d);
    if (auto* s = As<std::string>()) return *s;
    if (auto* a = As<std::vector<Value>>()) return Join(*a);
    // Reached only when the other kinds have been ruled out, which is why the pointer is not
    // tested. A new kind needs its own branch above.
    const ObjectValue& o = *As<ObjectValue>();
    return o.instance ? NameOf(o.type) : "null";
}

// A declared kind of None takes any value as it is. Kind::Object takes an object or an empty
// Value, which stands for null, and refuses the rest.
std::optional<Value> Convert(const Value& value, const ValueType& type) {
    switch (type.kind) {
        case Kind::None:
            return value;
        case Kind::Object:
            if (value.IsNone() || value.GetKind() == Kind::Object) return value;
            return std::nullopt;
        case Kind::Array: {
            std::vector<Value> out;
            // A text is read as a comma-separated list: "1, 2,3" with Int elements gives 1, 2 and
            // 3. One piece that does not convert fails the whole list. An empty text is one empty
            // piece, so it gives a list holding one empty string for String elements and fails for
            // Int.
            if (const std::string* text = value.As<std::string>()) {
                for (std::string_view piece : Split(*text, ',')) {
                    auto e = ConvertScalar(Value(std::string(Trim(piece))), type.element);
                    if (!e) return std::nullopt;
                    out.push_back(std::move(*e));
                }
                return Value(std::move(out));
            }
            const auto* list = value.As<std::vector<Value>>();
            if (!list) return std::nullopt;
            for (const Value& item : *list) {
                auto e = ConvertScalar(item, type.element);
                if (!e) return std::nullopt;
                out.push_back(std::move(*e));
            }
            return Value(std::move(out));
        }
        default:
            // Refused here because ConvertScalar would otherwise turn an empty Value into the text
            // "null" for a String.
            if (value.IsNone()) return std::nullopt;
            return ConvertScalar(value, type.kind);
    }
}

// ---- the registry ----

const ClassInfo* ReflectionRegistry::Find(std::string_view name) const {
    if (name.empty()) return nullptr;
    // Full names are tried across all classes before any short name, so an exact match wins even
    // over a class registered earlier whose short name is the same. Among equal short names the
    // first registered is taken.
    for (const auto& c : m_Classes)
        if (c->name == name) return c.get();
    // Component classes are also known by their short name, as scene tools spell them.
    for (const auto& c : m_Classes) {
        std::string_view full = c->name;
        auto dot = full.rfind('.');
        if (dot != std::string_view::npos && full.substr(dot + 1) == name) return c.get();
    }
    return nullptr;
}

// Both sides must be built by FullTypeName to match. The name is formatted anew for each class
// compared, so a lookup costs more the more classes there are.
const ClassInfo* ReflectionRegistry::FindByFullName(std::string_view fullName) const {
    for (const auto& c : m_Classes)
        if (Reflection::FullTypeName(c->name, c->library) == fullName) return c.get();
    return nullptr;
}

// Goes by the C++ type, not by name; null for a type that was not registered.
const ClassInfo* ReflectionRegistry::Of(std::type_index type) const {
    auto it = m_ByType.find(type);
    return it == m_ByType.end() ? nullptr : it->second;
}

// ---- Reflection ----

ReflectionRegistry* Reflection::Registry() {
    engine::Engine* e = engine::Engine::Current();
    return e ? &e->GetSystem<ReflectionRegistry>() : nullptr;
}

bool Reflection::LogEnabled() {
    ReflectionState* s = State();
    return s && s->logEnabled;
}

// Has no effect without a running engine, as there is no state to keep the switch in.
void Reflection::SetLogEnabled(bool on) {
    if (ReflectionState* s = State()) s->logEnabled = on;
}

std::string Reflection::FullTypeName(std::string_view className, std::string_view library) {
    // The template receives the class name as argument 0 and the library as argument 1. With
    // fmt::runtime it is checked when it runs, so a malformed template throws instead of failing
    // the build.
    return fmt::format(fmt::runtime(TypeFullNameTemplate), className, library);
}

// Callers format their text before this test, so that cost is paid even while logging is off.
void Reflection::Log(std::string_view text) {
    if (LogEnabled()) engine::Log::Info(text);
}
void Reflection::LogWarning(std::string_view text) {
    if (LogEnabled()) engine::Log::Warning(text);
}
void Reflection::LogError(std::string_view text) {
    if (LogEnabled()) engine::Log::Error(text);
}

// Looks only in the class's own member list and takes the first exact match, so two members of one
// name cannot be told apart. Found members are cached per class; a miss is not, and scans the list
// again next time.
const MemberInfo* Reflection::GetMemberInfo(const ClassInfo* type, std::string_view name) {
    if (!type || name.empty()) return nullptr;
    ReflectionState* s = State();
    if (s) {
        auto& cache = s->memberInfoMap[type];
        if (auto it = cache.find(name); it != cache.end()) return it->second;
    }
    for (const MemberInfo& m : type->members)
        if (m.name == name) {
            if (s) s->memberInfoMap[type].emplace(std::string(name), &m);
            return &m;
        }
    return nullptr;
}

// Matches values to parameters by position, converts each to the declared type and fills the rest
// from defaults. For (int, int = 7) a single "3" gives 3 and 7. None when there are too many
// values, one does not convert, or a parameter without a default is left over.
std::optional<std::vector<Value>> Reflection::GetParameterList(const std::vector<Parameter>& parameters,
                                                               const std::vector<Value>& values) {
    std::vector<Value> given;
    // Empty values are dropped before matching, so the ones after them move up: (none, 5) offers 5
    // to the first parameter.
    for (const Value& v : values)
        if (!v.IsNone()) given.push_back(v);
    if (given.size() > parameters.size()) return std::nullopt;
    std::vector<Value> out;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (i < given.size()) {
            auto converted = Convert(given[i], parameters[i].type);
            if (!converted) return std::nullopt;
            out.push_back(std::move(*converted));
        } else if (parameters[i].defaultValue) {
            out.push_back(*parameters[i].defaultValue);
        } else {
            return std::nullopt;
        }
    }
    return out;
}

// Walks the path from left to right, each value becoming the object the next segment is looked up
// on. A segment that cannot be resolved is passed over and the walk goes on from the value reached
// so far, so a result is no proof that the whole path was found. An empty path returns the object
// itself, and a null instance an empty Value.
Value Reflection::GetValueFromPath(const ObjectValue& object, std::string_view path) {
    Value current(object);
    if (!object.instance) current = Value();
    for (std::string_view segment : Split(Trim(path), '.')) {
        if (current.IsNone()) break;
        const ObjectValue* o = current.As<ObjectValue>();
        if (!o || !o->instance) continue;  // a plain value has no members: it stays as it is
        // A parenthesis marks a method call; without one the segment names a field or property,
        // and a method named that way is passed over.
        auto open = segment.find('(');
        if (open == std::string_view::npos) {
            const MemberInfo* m = GetMemberInfo(o->type, segment);
            if (m && m->kind != MemberKind::Method) current = m->get(m->isStatic ? nullptr : o->instance);
            continue;
        }
        if (segment.find(')', open) == std::string_view::npos) continue;
        const MemberInfo* m = GetMemberInfo(o->type, segment.substr(0, open));
        if (!m || m->kind != MemberKind::Method) continue;
        std::vector<Value> args;
        // Takes what lies between '(' and a closing ')' at the end: in "Add(2, 3)" open is 3 and
        // the length 9 - 3 - 2 = 4, giving "2, 3". The arguments stay texts until GetParameterList
        // converts them. Blank pieces are dropped, so "Add()" passes none.
        for (std::string_view piece : Split(segment.substr(open + 1, segment.size() - open - 2), ','))
            if (!Trim(piece).empty()) args.emplace_back(std::string(Trim(piece)));
        bool ok = false;
        // Kept apart from current because o points into it, and because a refused call must leave
        // current as it was.
        Value result = Invoke(o->instance, m, args, ok);
        if (ok) current = std::move(result);
    }
    Log(fmt::format("[Reflection.GetValueFromPath] object: {0}, path: {1}, result: {2}", NameOf(object.type),
                    path, current.ToText()));
    return current;
}

// An empty result can mean a failed call or a method that returned nothing; only the log tells
// them apart.
Value Reflection::CallStaticClassMethod(const ClassInfo* type, std::string_view methodName,
                                        const std::vector<Value>& args) {
    const MemberInfo* m = GetMemberInfo(type, methodName);
    bool ok = false;
    Value result = m && m->isStatic ? Invoke(nullptr, m, args, ok) : Value();
    if (!ok) {
        LogWarning(fmt::format(
            "[Reflection.CallStaticClassMethod] failed, classType: {0}, methodName: {1}, args: {2}",
            NameOf(type), methodName, Join(args)));
        return {};
    }
    Log(fmt::format(
        "[Reflection.CallStaticClassMethod] classType: {0}, methodName: {1}, args: {2}, result: {3}",
        NameOf(type), methodName, Join(args), result.ToText()));
    return result;
}

Value Reflection::CallStaticClassMethod(std::string_view className, std::string_view methodName,
                                        const std::vector<Value>& args) {
    return CallStaticClassMethod(ClassNamed(className), methodName, args);
}

Value Reflection::CallLibraryStaticClassMethod(std::string_view library, std::string_view className,
                                               std::string_view methodName, const std::vector<Value>& args) {
    return CallStaticClassMethod(LibraryClass(library, className), methodName, args);
}

Value Reflection::GetStaticClassMember(const ClassInfo* type, std::string_view memberName) {
    const MemberInfo* m = GetMemberInfo(type, memberName);
    // There is no object to read from, so instance members are refused, and methods are left to
    // CallStaticClassMethod.
    if (!m || !m->isStatic || m->kind == MemberKind::Method) {
        LogWarning(fmt::format("[Reflection.GetStaticClassMember] failed, classType: {0}, memberName: {1}",
                               NameOf(type), memberName));
        return {};
    }
    Value result = m->get(nullptr);
    Log(fmt::format("[Reflection.GetStaticClassMember] classType: {0}, memberName: {1}, result: {2}",
                    NameOf(type), memberName, result.ToText()));
    return result;
}

Value Reflection::GetStaticClassMember(std::string_view className, std::string_view memberName) {
    return GetStaticClassMember(ClassNamed(className), memberName);
}

Value Reflection::GetLibraryStaticClassMember(std::string_view library, std::string_view className,
                                              std::string_view memberName) {
    return GetStaticClassMember(LibraryClass(library, className), memberName);
}

// The value need not have the member's type: the text "5" sets an int member to 5. False when the
// class or member is unknown, the member is not static or cannot be set, or the value does not
// convert.
bool Reflection::SetStaticClassMember(const ClassInfo* type, std::string_view memberName,
                                      const Value& value) {
    const MemberInfo* m = GetMemberInfo(type, memberName);
    bool ok = m && m->isStatic && SetMember(nullptr, m, value);
    if (!ok)
        LogWarning(fmt::format(
            "[Reflection.SetStaticClassMember] failed, classType: {0}, memberName: {1}, memberValue: {2}",
            NameOf(type), memberName, value.ToText()));
    else
        Log(fmt::format("[Reflection.SetStaticClassMember] classType: {0}, memberName: {1}, memberValue: {2}",
                        NameOf(type), memberName, value.ToText()));
    return ok;
}

bool Reflection::SetStaticClassMember(std::string_view className, std::string_view memberName,
                                      const Value& value) {
    return SetStaticClassMember(ClassNamed(className), memberName, value);
}

bool Reflection::SetLibraryStaticClassMember(std::string_view library, std::string_view className,
                                             std::string_view memberName, const Value& value) {
    return SetStaticClassMember(LibraryClass(library, className), memberName, value);
}

// Needs an instance even when the member turns out to be static. A null type finds no member and
// so ends as a failure.
bool Reflection::SetInstanceMember(const ObjectValue& object, std::string_view memberName,
                                   const Value& value) {
    bool ok = object.instance && SetMember(object.instance, GetMemberInfo(object.type, memberName), value);
    if (!ok)
        LogWarning(fmt::format(
            "[Reflection.SetInstanceMember] failed, object: {0}, memberName: {1}, memberValue: {2}",
            NameOf(object.type), memberName, value.ToText()));
    else
        Log(fmt::format("[Reflection.SetInstanceMember] object: {0}, memberName: {1}, memberValue: {2}",
                        NameOf(object.type), memberName, value.ToText()));
    return ok;
}

// The component may sit on a descendant of the object, as ComponentOn searches the children too.
// The name must be a single member, not a path.
bool Reflection::SetComponentMember(engine::GameObject* object, std::string_view componentClass,
                                    std::string_view memberName, const Value& value) {
    const ClassInfo* type = ClassNamed(componentClass);
    void* component = ComponentOn(object, type);
    bool ok = component && SetMember(component, GetMemberInfo(type, memberName), value);
    // In the failure text object may be null and is tested; after a success it cannot be, because
    // the component was found through it.
    if (!ok)
        LogWarning(fmt::format(
            "[Reflection.SetComponentMember] failed, gameObject: {0}, componentType: {1}, memberName: {2}, "
            "memberValue: {3}",
            object ? object->Name() : "null", componentClass, memberName, value.ToText()));
    else
        Log(
            fmt::format("[Reflection.SetComponentMember] gameObject: {0}, componentType: {1}, memberName: "
                        "{2}, memberValue: {3}",
                        object->Name(), componentClass, memberName, value.ToText()));
    return ok;
}

// An unknown object name gives a null object, which ends as an ordinary failure in
// SetComponentMember.
bool Reflection::SetComponentMemberWithName(std::string_view objectName, std::string_view componentClass,
                                            std::string_view memberName, const Value& value) {
    return SetComponentMember(ObjectNamed(objectName), componentClass, memberName, value);
}

bool Reflection::SetComponentMemberWithTag(std::string_view tag, std::string_view componentClass,
                                           std::string_view memberName, const Value& value) {
    return SetComponentMember(ObjectTagged(tag), componentClass, memberName, value);
}

// Takes a whole path, so it can step through members and call methods on the way, as in
// "Wallet.Total(2)".
Value Reflection::GetComponentMember(engine::GameObject* object, std::string_view componentClass,
                                     std::string_view memberPath) {
    const ClassInfo* type = ClassNamed(componentClass);
    void* component = ComponentOn(object, type);
    // The warning covers a missing component only; a path that does not resolve is handled by
    // GetValueFromPath, which raises no warning.
    if (!component) {
        LogWarning(
            fmt::format("[Reflection.GetComponentMember] failed, gameObject: {0}, componentType: {1}, "
                        "memberPath: {2}",
                        object ? object->Name() : "null", componentClass, memberPath));
        return {};
    }
    return GetValueFromPath(ObjectValue{type, component}, memberPath);
}

Value Reflection::GetComponentMemberWithName(std::string_view objectName, std::string_view componentClass,
                                             std::string_view memberPath) {
    return GetComponentMember(ObjectNamed(objectName), componentClass, memberPath);
}

Value Reflection::GetComponentMemberWithTag(std::string_view tag, std::string_view componentClass,
                                            std::string_view memberPath) {
    return GetComponentMember(ObjectTagged(tag), componentClass, memberPath);
}

// Arguments may be given as texts, since Invoke converts them to the parameter types. As with
// static calls, an empty result does not show by itself whether the call was made.
Value Reflection::CallComponentMethod(engine::GameObject* object, std::string_view componentClass,
                                      std::string_view methodName, const std::vector<Value>& args) {
    const ClassInfo* type = ClassNamed(componentClass);
    void* component = ComponentOn(object, type);
    bool ok = false;
    // ok stays false when there is no component, so a missing object, class, component or method
    // and unsuitable arguments share one failure branch.
    Value result = component ? Invoke(component, GetMemberInfo(type, methodName), args, ok) : Value();
    if (!ok) {
        LogWarning(
            fmt::format("[Reflection.CallComponentMethod] failed, gameObject: {0}, componentType: {1}, "
                        "methodName: {2}, args: {3}",
                        object ? object->Name() : "null", componentClass, methodName, Join(args)));
        return {};
    }
    Log(fmt::format(
        "[Reflection.CallComponentMethod] gameObject: {0}, componentType: {1}, methodName: {2}, args: {3}, "
        "result: {4}",
        object->Name(), componentClass, methodName, Join(args), result.ToText()));
    return result;
}

Value Reflection::CallComponentMethodWithName(std::string_view objectName, std::string_view componentClass,
                                              std::string_view methodName, const std::vector<Value>& args) {
    return CallComponentMethod(ObjectNamed(objectName), componentClass, methodName, args);
}

Value Reflection::CallComponentMethodWithTag(std::string_view tag, std::string_view componentClass,
                                             std::string_view methodName, const std::vector<Value>& args) {
    return CallComponentMethod(ObjectTagged(tag), componentClass, methodName, args);
}

// Writes one line for each field or property, static ones included, and skips methods.
void Reflection::LogObject(const ObjectValue& object) {
    if (!object.type || !object.instance) return;
    for (const MemberInfo& m : object.type->members) {
        if (m.kind == MemberKind::Method) continue;
        // The getters run even while logging is off, because the switch is tested only inside Log.
        Value v = m.get(m.isStatic ? nullptr : object.instance);
        Log(fmt::format("{0}:{1}", m.name, v.ToText()));
    }
}

}  // namespace Nimbari::Reflection
