#pragma once
// The worlds the cups are set in: each a scenery scene placed around the start of the track and
// one around the finish pool, a skybox and a material for the tube pieces (both optional), and
// the picture the cup screen shows. Designer data, with no remote override.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Material.hpp"

class WorldSettings {
public:
    std::string _id;
    std::string _image;  // sprite name
    std::shared_ptr<engine::Material> _skybox;
    std::shared_ptr<engine::Material> _tubeMaterial;
    std::string _startScene;
    std::string _finishScene;

    const std::string& Id() const { return _id; }
    const std::string& Image() const { return _image; }
    const std::shared_ptr<engine::Material>& Skybox() const { return _skybox; }
    const std::shared_ptr<engine::Material>& TubeMaterial() const { return _tubeMaterial; }
    const std::string& StartScene() const { return _startScene; }
    const std::string& FinishScene() const { return _finishScene; }
};

class WorldConfiguration {
public:
    std::vector<WorldSettings> _worldSettings;
    const std::vector<WorldSettings>& GetWorldSettings() const { return _worldSettings; }
};
