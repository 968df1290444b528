#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// The running level's money, materials and workers, and the only writer of them.
//
// Every change goes through one rule: the new value is worked out in 64 bits and stops at the item's range
// (GameLimits.h: money any 32-bit sum, a debt included; materials 0 to 1,000,000; workers and busy workers 0 to
// 200), with one log line when it had to stop. A price is paid whole or not at all (SpendMoney). Each change that
// moves a value is told once to every subscriber, the panels that show it; a change that leaves the value as it was
// tells no one.
//
// The game state owns one (cGameState::GetLedger): the numbers are the running level's, not the player's, so the
// saved game never holds them. Main thread only; a subscriber may subscribe or unsubscribe while it is told.
class cLedger
{
public:
    enum class eItem
    {
        Money,
        Materials,
        Workers,
        // Workers out on jobs (the work cars sent and not yet released).
        BusyWorkers,
    };
    struct cChange
    {
        eItem item = eItem::Money;
        int32_t before = 0;
        int32_t after = 0;

        bool operator==(const cChange&) const = default;
    };
    using cListener = std::function<void(const cLedger&, const cChange&)>;

private:
    struct cListeners
    {
        std::vector<std::pair<int, cListener>> entries;
        int nextId = 1;
    };

public:
    // Tells its listener until it is destroyed or replaced, or the ledger goes.
    class cSubscription
    {
    public:
        cSubscription() = default;
        cSubscription(cSubscription&& other) noexcept;
        cSubscription& operator=(cSubscription&& other) noexcept;
        ~cSubscription() { Cancel(); }

        void Cancel();
        // True while it tells of this ledger's changes.
        bool Watches(const cLedger& ledger) const;

    private:
        friend class cLedger;
        cSubscription(std::weak_ptr<cListeners> listeners, int id) : m_listeners(std::move(listeners)), m_id(id) {}

        std::weak_ptr<cListeners> m_listeners;
        int m_id = 0;
    };

    cLedger() = default;
    cLedger(const cLedger&) = delete;
    cLedger& operator=(const cLedger&) = delete;

    int32_t Get(eItem item) const { return m_values[size_t(item)]; }
    int32_t GetMoney() const { return Get(eItem::Money); }
    int32_t GetMaterials() const { return Get(eItem::Materials); }
    int32_t GetWorkers() const { return Get(eItem::Workers); }
    int32_t GetBusyWorkers() const { return Get(eItem::BusyWorkers); }

    // Signed changes: a negative amount takes, and the value stops at its range (materials taken past the stock
    // leave none, never fewer).
    void AddMoney(int32_t amount) { Add(eItem::Money, amount); }
    void AddMaterials(int32_t amount) { Add(eItem::Materials, amount); }
    void AddWorkers(int32_t amount) { Add(eItem::Workers, amount); }
    // Pays the price whole; false, with nothing changed, when the money does not cover it or the price is below 0.
    [[nodiscard]] bool SpendMoney(int32_t price);
    // A worker leaves on a job, or comes back from one (never below none out).
    void OccupyWorker() { Add(eItem::BusyWorkers, 1); }
    void FreeWorker() { Add(eItem::BusyWorkers, -1); }
    // A level's starting values, and the level's reset; the value stops at its range.
    void Set(eItem item, int64_t value);
    // Everything back to 0.
    void Clear();

    [[nodiscard]] cSubscription Subscribe(cListener listener);

private:
    static constexpr size_t kItems = 4;

    void Add(eItem item, int64_t amount) { Set(item, int64_t(Get(item)) + amount); }
    void Tell(const cChange& change) const;

    // Money, materials, workers and busy workers, in the order of eItem.
    int32_t m_values[kItems] = {};
    std::shared_ptr<cListeners> m_listeners = std::make_shared<cListeners>();
};
