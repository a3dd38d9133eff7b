// The engine library reaching into the game.
#pragma once
