#pragma once

// The steps of the Spider command's step machine. The command walks them; the pieces of the table
// read them to know what the player may do, and hand the command the step a finished part leads to.
struct SpiderSteps {
    static constexpr int STEP_INIT = 0;
    static constexpr int STEP_CLEARSTAGE = 500;
    static constexpr int STEP_PREPAREBG = 800;
    static constexpr int STEP_PREPAREBG2 = 850;
    static constexpr int STEP_CHOOSELEVEL = 900;
    static constexpr int STEP_CHOOSELEVEL2 = 950;
    static constexpr int STEP_PREPARESTAGE = 1000;
    static constexpr int STEP_STARTGAME = 1100;
    static constexpr int STEP_TOMAIN = 1500;
    static constexpr int STEP_MAIN = 2000;
    static constexpr int STEP_WAITZOOMING = 3000;
    static constexpr int STEP_ZOOMING = 3100;
    static constexpr int STEP_MOVETOWASTE = 11000;
    static constexpr int STEP_MOVETOWASTE2 = 11500;
    static constexpr int STEP_MOVETOWASTE3 = 11800;
    static constexpr int STEP_OPENCARD = 12000;
    static constexpr int STEP_OPENCARD2 = 12100;
    static constexpr int STEP_CHECKCLEAR = 12200;
    static constexpr int STEP_WILDCARD = 15000;
    static constexpr int STEP_WILDCARD_SELECT = 15100;
    static constexpr int STEP_WILDCARD_SELECTED = 15500;
    static constexpr int STEP_CLEAR = 50000;
    static constexpr int STEP_CLEAR_DEMO = 50500;
    static constexpr int STEP_SHOWSCORE = 51000;
    static constexpr int STEP_SHOWSCORE_INIT = 51200;
    static constexpr int STEP_SHOWSCORE_WAIT = 51500;
    static constexpr int STEP_SHOWSCORE_SEND = 52000;
    static constexpr int STEP_SHOWSCORE_SEND2 = 52500;
    static constexpr int STEP_SHOWSCORE_FINAL = 53000;
    static constexpr int STEP_IDLE = 55000;
    static constexpr int STEP_CHANGEWALLPAPER = 81000;
    static constexpr int STEP_CHANGEWALLPAPER2 = 81500;
};
