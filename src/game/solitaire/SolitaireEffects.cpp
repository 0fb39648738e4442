/*
 * Runs two kinds of effect that get their time in different ways. A particle system is put on the
 * main juggler, which drives it until it is removed or held. A box effect moves only when
 * advanceBoxes is called, so the table must call that each frame, and holding the particles leaves
 * the boxes running.
 */
#include "game/solitaire/SolitaireEffects.h"

#include <algorithm>

#include "game/particle/ParticleBox.h"
#include "rt/gpu/ParticleSystem.h"
#include "rt/gpu/Sprite.h"
#include "rt/tween/Juggler.h"

SolitaireEffects::SolitaireEffects() = default;

SolitaireEffects::~SolitaireEffects() {
    for (auto& particles : _systems) particles.system->removeFromParent(true);
}

void SolitaireEffects::playParticles(const std::shared_ptr<rt::gpu::Sprite>& layer,
                                     const std::shared_ptr<rt::gpu::ParticleSystem>& system) {
    if (!system) return;
    Particles particles{system, {}};
    particles.clocks.push_back(rt::tween::Juggler::main().add(system));
    _systems.push_back(std::move(particles));
    if (layer) layer->addChild(system);
    system->start();
}

void SolitaireEffects::removeParticles(const std::shared_ptr<rt::gpu::ParticleSystem>& system) {
    if (!system) return;
    system->stop(true);
    system->removeFromParent();
    auto it = std::find_if(_systems.begin(), _systems.end(), [&system](const Particles& p) { return p.system == system; });
    if (it == _systems.end()) return;
    _systems.erase(it);   // its handles take it off the clock
    system->dispose();
}

void SolitaireEffects::removeAllParticles() {
    while (!_systems.empty()) removeParticles(_systems.back().system);
}

void SolitaireEffects::holdParticles(bool paused) {
    auto& clock = rt::tween::Juggler::main();
    for (auto& particles : _systems) {
        // Only the juggler lets go here; the system stays listed and on its layer. The contains
        // test below keeps a repeated resume from adding it twice: pause, resume, resume leaves
        // two handles in clocks, one from the start and one from the first resume.
        if (paused) clock.remove(particles.system);
        else if (!clock.contains(particles.system)) particles.clocks.push_back(clock.add(particles.system));
    }
}

// The frames start at once: the first spawn interval is handed over straight away, and the spawn
// time ends 100 ms later, so each effect puts out exactly one frame whatever the frame rate.
std::shared_ptr<ParticleBox> SolitaireEffects::playBox(const std::shared_ptr<rt::gpu::Sprite>& layer, rt::gpu::Point origin,
                                                       const rt::gpu::Rectangle& rect, double scale, double seconds) {
    auto effect = std::make_shared<ParticleBox>(layer);
    effect->generateTime = effect->timeForOne + 100;
    // The effect is placed by its centre: origin.x 10, rect.x 100 and a width of 80 give x = 150.
    effect->x = origin.x + rect.x + rect.width / 2;
    effect->y = origin.y + rect.y + rect.height / 2;
    effect->width = rect.width;
    effect->height = rect.height;
    effect->toscale = scale;
    effect->delay = seconds;
    _boxes.push_back(effect);
    effect->play();
    effect->update(effect->timeForOne);
    return effect;
}

void SolitaireEffects::clearBoxes() {
    // playBox hands its pointer out, so a caller may still hold an effect; emptying the list alone
    // would not end it.
    for (const auto& effect : _boxes) effect->finalize();
    _boxes.clear();
}

void SolitaireEffects::advanceBoxes(int milliseconds) {
    // Walking from the back lets an entry be erased without skipping another: of three boxes,
    // erasing number 1 moves number 2 into its place, and that one has already had its update.
    for (size_t i = _boxes.size(); i-- > 0;) {
        const auto effect = _boxes[i];
        effect->update(milliseconds);
        if (!effect->finished()) continue;
        effect->finalize();
        _boxes.erase(_boxes.begin() + std::ptrdiff_t(i));
    }
}
