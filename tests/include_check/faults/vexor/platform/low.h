// The platform reaching up into the player's layer.
#pragma once
