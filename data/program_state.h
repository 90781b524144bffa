#pragma once
// The program-wide state: one object, made at start-up by the application and
// handed to each draw class and window in its constructor. Every draw's state
// that outlives its window is here.
#include "data/people.h"
#include "runtime/text.h"

#include <QList>
#include <QString>

namespace xl {

// The wheel draw's state, kept for the whole run (the window resets level and
// busy flag when it is created).
struct WheelState {
    int currentLevel = 0; // prize level 1..8 the pointer shows, 0 before the first step
    int spinSpeed = 0; // ms each pointer step arms on the next ring timer
    int spinBusy = 0; // 1 while a spin is under way
    Text prizeName; // prize name read at the last announcement
};

// The grid draw's state, kept for the whole run of the program.
struct GridState {
    int acrossCount = 0;
    int downCount = 0;
    int cellCount = 0;
    int runPosition = 0; // never reset by opening or closing the window
    int resultCounter = 0; // reset at each opening
};

// How far the evening got through its prize plan: the places drawn in each
// round and the round on show, for the plan file whose digest it names.
struct PlanProgress {
    QString sha256; // of the plan file's bytes; empty: no plan drawn yet
    QList<int> drawn; // per round
    int round = 0; // from 0
};

// The number and name draw's state, kept for the whole run of the program.
struct RosterState {
    TextList numberList;
    TextList nameList;
    // SHA-256 (hex) of the bytes each list was read from at the opening.
    QString numberListSha256;
    QString nameListSha256;
    TextList fixedPrizeList;
    TextList drawPool;
    // The people list ("人员名单.csv") as read at the opening, its digest,
    // and the names of those still drawable as the stage shows them
    // (ShownNames): the name draw's list while `fromPeople`.
    QList<Person> people;
    QString peopleSha256;
    TextList peopleList;
    // The person (the place in `people`, from 0) each entry of peopleList
    // stands for: people are told apart by their place, never by the name
    // shown.
    QList<qsizetype> peoplePlaces;
    // The people list has a 权重 column, and the digest of its weights
    // (PeopleWeightsSha256) that a stop drawn by weight commits to.
    bool peopleWeighted = false;
    QString peopleWeightsSha256;
    bool fromPeople = false;
    int drawMode = 0; // 1 numbers, 0 names
    int rollIndex = 0;
    int prizeRollIndex = 0;
    PlanProgress plan;
};

struct ProgramState {
    TextList prizeList; // "\奖品名单\抽奖奖品.txt"
    TextList gridPrizeList; // "\奖品名单\宫格抽奖奖品.txt"
    Text currentPrize; // prize of the number and name draw under way
    WheelState wheel;
    GridState grid;
    RosterState roster;
};

} // namespace xl
