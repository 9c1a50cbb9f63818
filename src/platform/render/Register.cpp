/*
 * Ties the render classes to the names they are registered under, hooks PNG files into the content
 * system and builds the render module. Registering creates no backend; that happens in the
 * constructor of RenderModule, so types can be registered without any video.
 */
#include "platform/render/Register.h"

#include "platform/content/Content.h"
#include "platform/core/TypeInfo.h"
#include "platform/render/Darkness.h"
#include "platform/render/Light2D.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace eng {

void RegisterRenderTypes() {
    auto& r = TypeRegistry::Get();
    r.Register<SpriteRenderer>("SpriteRenderer");
    r.Register<MeshRenderer2D>("MeshRenderer2D");
    r.Register<ParticleSystem>("ParticleSystem");
    r.Register<Darkness>("Darkness");
    r.Register<Light2D>("Light2D");
    r.Register<PostProcessVolume>("PostProcessVolume");
    r.RegisterAsset<Material>("Material");
    // Only the header is read here; pixels are decoded when a texture is first made.
    Content::Get().RegisterFileLoader(".png", [](const std::string& fullPath, std::string& error) {
        int w = 0, h = 0;
        // A header that cannot be read gives a null asset, with `error` passed on to carry the
        // reason. The sprite is otherwise made with its size already known.
        if (!Sprite::ReadPngSize(fullPath, w, h, error)) return std::unique_ptr<Asset>();
        return std::unique_ptr<Asset>(Sprite::FromFile(w, h, fullPath));
    });
}

std::unique_ptr<EngineModule> CreateRenderModule(const EngineConfig& config) {
    return std::make_unique<RenderModule>(config);
}

}  // namespace eng
