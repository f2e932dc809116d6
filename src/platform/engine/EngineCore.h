#pragma once
// Placeholder of the engine's controller while the audio path is being built.
namespace engine {
class EngineCore {};
struct EngineEvent {};
}
