#pragma once
// Queries that must ignore trigger areas (or must see them) set the physics setting for one scope only.
namespace game {

// Sets eng::Physics2D::queriesHitTriggers for its lifetime and restores the previous value.
class QueriesHitTriggersScope {
public:
    explicit QueriesHitTriggersScope(bool hit);
    ~QueriesHitTriggersScope();
    QueriesHitTriggersScope(const QueriesHitTriggersScope&) = delete;
    QueriesHitTriggersScope& operator=(const QueriesHitTriggersScope&) = delete;

private:
    bool saved_;
};

}  // namespace game
