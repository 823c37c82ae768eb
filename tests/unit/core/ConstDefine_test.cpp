/*
 * Compares each event name constant with its literal text and then checks that no two constants
 * share one. The texts are written out a second time here, so changing a constant means changing
 * its row as well.
 */
#include "core/ConstDefine.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

// Senders and listeners meet only through these texts: one typo and an event goes unheard.
TEST(ConstDefine, EventNamesAreTheCatalogueTexts) {
    using L = ConstDefine::Listener;
    // The right-hand text is what counts, not the constant's identifier. A new event needs its own
    // row, since nothing here finds constants that are not listed.
    const std::pair<std::string_view, std::string_view> names[] = {
        {L::EatSnake, "EatSnake"},
        {L::DiscoverSnake, "DiscoverSnake"},
        {L::ChargeState, "ChargeState"},
        {L::ChargeValue, "ChargeValue"},
        {L::ChargeObject, "ChargeObject"},
        {L::SnakeHide, "SnakeHide"},
        {L::InfiniteTime, "InfiniteTime"},
        {L::AddCoinValue, "AddCoinValue"},
        {L::HidePlayerGroup, "HidePlayerGroup"},
        {L::ChoseSkinItem, "ChoseSkinItem"},
        {L::Revive, "Revivie"},
        {L::NotEnough, "NotEnough"},
        {L::GetNewSkin, "GetNewSkin"},
        {L::LoseNewSkin, "LoseNewSkin"},
        {L::ReadDebugMode, "ReadDebugMode"},
        {L::StartGame, "StartGame"},
    };
    std::set<std::string_view> distinct;
    for (const auto& [constant, text] : names) {
        EXPECT_EQ(constant, text);
        distinct.insert(constant);
    }
    // A set keeps equal texts once, so two constants with the same text would make it smaller than
    // the table.
    EXPECT_EQ(distinct.size(), std::size(names));
}
