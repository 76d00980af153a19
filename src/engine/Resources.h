#pragma once
// A registry from resource paths ("Game/Database", "UIElements/Screens/Screen_Market") to
// factories that build the object behind the path. One registry per base type:
//
//     engine::ResourceRegistry<GameScreen, UiRoot&> screens;
//     screens.Register("UIElements/Screens/Screen_Market", [](UiRoot& r) { return Make(r); });
//     auto screen = screens.Create("UIElements/Screens/Screen_Market", root); // null if missing
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
void LogResourceMissing(std::string_view path);
void LogResourceFailed(std::string_view path, std::string_view reason);
} // namespace detail

template <class Base, class... Args> class ResourceRegistry {
public:
    using Factory = std::function<std::unique_ptr<Base>(Args...)>;

    // Registers or replaces the factory of a path; false when it replaced one.
    bool Register(std::string path, Factory factory)
    {
        auto [it, inserted] = m_Factories.insert_or_assign(std::move(path), std::move(factory));
        return inserted;
    }
    void Unregister(std::string_view path)
    {
        if (auto it = m_Factories.find(path); it != m_Factories.end()) {
            m_Factories.erase(it);
        }
    }
    void Clear() { m_Factories.clear(); }

    bool Contains(std::string_view path) const
    {
        auto it = m_Factories.find(path);
        return it != m_Factories.end() && it->second;
    }
    std::vector<std::string> Paths() const
    {
        std::vector<std::string> paths;
        for (const auto& [path, factory] : m_Factories) {
            paths.push_back(path);
        }
        return paths;
    }

    // The new object, or null (logged as an error) when nothing is registered under the path,
    // the factory yields nothing or it throws.
    std::unique_ptr<Base> Create(std::string_view path, Args... args) const
    {
        auto it = m_Factories.find(path);
        if (it == m_Factories.end() || !it->second) {
            detail::LogResourceMissing(path);
            return nullptr;
        }
        try {
            auto object = it->second(std::forward<Args>(args)...);
            if (!object) {
                detail::LogResourceFailed(path, "its factory made nothing");
            }
            return object;
        } catch (const std::exception& e) {
            detail::LogResourceFailed(path, e.what());
            return nullptr;
        }
    }

    // The registry the game uses for this base type; Clear resets it.
    static ResourceRegistry& Instance()
    {
        static ResourceRegistry registry;
        return registry;
    }

private:
    std::map<std::string, Factory, std::less<>> m_Factories;
};

} // namespace engine
