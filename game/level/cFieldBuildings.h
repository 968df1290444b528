#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class cBuilding;

// The buildings a field holds: in placement order, each with its number in the purchase order, and the list of
// every kind that has been asked for.
//
// The level asks for its hotels and its unstable buildings every frame (each cafe counts the hotels' guests, each
// suitcase checks that its hotel still stands), so the answers are kept up to date as buildings come, are bought
// and go: a question about a kind or about one building walks nothing and allocates nothing. A kind's list is made
// the first time it is asked for (one walk over the buildings) and kept from then on.
//
// Numbers: 1 for the first building taken, each one taken or bought the next number; Clear counts afresh. A kind
// that declares kInPurchaseOrder (the hotels, where the one the player buys goes last) lists its buildings in the
// order of their numbers, every other kind in placement order.
class cFieldBuildings
{
public:
    cFieldBuildings();
    ~cFieldBuildings();
    cFieldBuildings(const cFieldBuildings&) = delete;
    cFieldBuildings& operator=(const cFieldBuildings&) = delete;

    const std::vector<cBuilding*>& InPlacementOrder() const { return m_placed; }
    // The buildings of one kind. The list changes as buildings come and go: a caller that may place, buy or remove
    // buildings while it walks the list walks a copy.
    template <class T>
    const std::vector<T*>& OfKind() const;
    bool Holds(const cBuilding* building) const { return m_numbers.contains(building); }
    // The building's number in the purchase order; 0 for one not held.
    uint64_t GetPurchaseNumber(const cBuilding* building) const;

    // Takes the building last in placement order, with the next number. The building is whole (its kinds are
    // read from it once, here).
    void Take(cBuilding& building);
    // The building was bought: it gets the next number. Nothing for a building not held.
    void NumberAsBought(const cBuilding* building);
    // Forgets the building, which may be under destruction (it is only compared): its place in placement order
    // before, or -1 for a building not held.
    int32_t Forget(const cBuilding* building);
    // Forgets every building and counts afresh; the buildings in placement order, for the caller to delete.
    std::vector<cBuilding*> TakeAll();

private:
    // One kind's list; a kind is a class the buildings may be of.
    class cKindList
    {
    public:
        virtual ~cKindList() = default;
        virtual const void* Kind() const = 0;
        virtual void Take(cBuilding& building) = 0;
        virtual void Bought(const cBuilding& building) = 0;
        virtual void Forget(const cBuilding* building) = 0;
        virtual void Clear() = 0;
    };
    template <class T>
    class cKindListOf;
    template <class T>
    static constexpr char kKindTag = 0;

    std::vector<cBuilding*> m_placed;
    std::unordered_map<const cBuilding*, uint64_t> m_numbers;
    uint64_t m_lastNumber = 0;
    // Made on first demand by the const question, so mutable; a handful of kinds at most.
    mutable std::vector<std::unique_ptr<cKindList>> m_kinds;
};

template <class T>
class cFieldBuildings::cKindListOf final : public cKindList
{
public:
    static constexpr bool kInPurchaseOrder = requires { T::kInPurchaseOrder; };

    explicit cKindListOf(const cFieldBuildings& field)
    {
        for (cBuilding* building : field.m_placed)
            if (T* kind = dynamic_cast<T*>(building))
                m_buildings.push_back(kind);
        if constexpr (kInPurchaseOrder)
            std::stable_sort(m_buildings.begin(), m_buildings.end(), [&field](const T* a, const T* b) {
                return field.GetPurchaseNumber(a) < field.GetPurchaseNumber(b);
            });
    }

    const std::vector<T*>& Buildings() const { return m_buildings; }
    const void* Kind() const override { return &kKindTag<T>; }
    void Take(cBuilding& building) override
    {
        if (T* kind = dynamic_cast<T*>(&building))
            m_buildings.push_back(kind);
    }
    // The bought building has the largest number now: it goes last.
    void Bought(const cBuilding& building) override
    {
        if constexpr (kInPurchaseOrder)
        {
            const auto found = Find(&building);
            if (found != m_buildings.end())
                std::rotate(found, found + 1, m_buildings.end());
        }
    }
    void Forget(const cBuilding* building) override
    {
        const auto found = Find(building);
        if (found != m_buildings.end())
            m_buildings.erase(found);
    }
    void Clear() override { m_buildings.clear(); }

private:
    // By address alone: a building under destruction is no longer of its kind.
    typename std::vector<T*>::iterator Find(const cBuilding* building)
    {
        return std::find_if(m_buildings.begin(), m_buildings.end(),
                            [building](const T* kind) { return static_cast<const cBuilding*>(kind) == building; });
    }

    std::vector<T*> m_buildings;
};

template <class T>
const std::vector<T*>& cFieldBuildings::OfKind() const
{
    for (const std::unique_ptr<cKindList>& kind : m_kinds)
        if (kind->Kind() == &kKindTag<T>)
            return static_cast<const cKindListOf<T>&>(*kind).Buildings();
    m_kinds.push_back(std::make_unique<cKindListOf<T>>(*this));
    return static_cast<const cKindListOf<T>&>(*m_kinds.back()).Buildings();
}
